#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/Result.h"

namespace folivo {

// A Windows-style INI file: "[section]" lines and "key=value" lines, text in
// code page 932. Section and key names match without regard to ASCII case.
// Reading never fails: a missing file, section or key, or a value that is
// not an integer, gives the default. Every write replaces the file whole and
// atomically, keeping every other line (sections, keys, comments, blank
// lines) exactly as it was; a failed write leaves the file and this object
// as they were and says why.
class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // The key names of a section, in file order.
    std::vector<std::string> ReadKeys(std::string_view section) const;

    Status WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    Status WriteString(std::string_view section, std::string_view key, std::string_view value);

    // Holds the writes that follow in memory until UpdateFile, which puts
    // them all in the file with one replace, or none of them.
    void HoldWrites();
    Status UpdateFile();

private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n", "\r", or "" for a last line without one
    };

    // Index of the key's line, or npos; sectionEnd gets the index after the
    // section's last key line (npos when the section is missing).
    std::size_t FindKey(std::string_view section, std::string_view key, std::size_t* sectionEnd) const;
    std::string NewLineEnd() const;
    Status Store() const;

    std::filesystem::path path_;
    std::vector<Line> lines_;
    bool held_ = false;
    std::vector<Line> heldFrom_;  // the lines as the file has them while writes are held
};

}  // namespace folivo
