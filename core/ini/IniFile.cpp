/*
 * Loads an INI file into a list of lines, answers reads by searching that list, and writes by
 * editing the list and putting all of it back on disk. The constructor is the one place that reads
 * the disk, so a change made to the file by another program is not seen here. FindKey finds keys
 * for the readers and for WriteString alike, and tells the latter where a missing key belongs.
 * Between HoldWrites and UpdateFile, writes change the list in memory alone.
 */
#include "core/ini/IniFile.h"

#include <optional>

#include "core/book/LineText.h"
#include "core/fs/AtomicFile.h"
#include "core/text/Cp932.h"
#include "core/text/Integer.h"

namespace folivo {

namespace {

// The name ends at the first ']' and the rest of the line is ignored, so "[Main] x" gives "Main".
// "[]" is a section with an empty name, which is not the same as nullopt.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view t = TrimLine(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    std::size_t close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimLine(t.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
    std::string_view t = TrimLine(line);
    return !t.empty() && (t.front() == ';' || t.front() == '#');
}

// The key of a "key=value" line, or nullopt for any other line.
std::optional<std::string_view> KeyOf(std::string_view line) {
    // Comments and sections are ruled out before '=' is looked for, so neither ";size=3" nor
    // "[a=b]" counts as a key.
    if (IsComment(line) || SectionName(line)) return std::nullopt;
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return TrimLine(line.substr(0, eq));
}

// Expects a line KeyOf has accepted, so that an '=' is there. The first '=' splits the line:
// "a=b=c" gives "b=c". The size test below keeps a lone quote, which is both front and back, from
// being cut.
std::string_view ValueOf(std::string_view line) {
    std::string_view value = TrimLine(line.substr(line.find('=') + 1));
    // A value written in quotes is read without them.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
    Result<std::string> contents = ReadFileContents(path_);
    if (!contents) return;
    // A line ends at CR, LF or CR LF, whichever the file uses; each line
    // keeps its own end so that a rewrite gives back the same bytes.
    std::string_view rest = *contents;
    while (!rest.empty()) {
        std::size_t stop = rest.find_first_of("\r\n");
        if (stop == std::string_view::npos) {
            lines_.push_back({std::string(rest), ""});
            break;
        }
        // compare stops at the end of the text, so a lone CR as the very last byte counts as an
        // end of size 1.
        std::size_t endSize = rest.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
        lines_.push_back({std::string(rest.substr(0, stop)), std::string(rest.substr(stop, endSize))});
        rest.remove_prefix(stop + endSize);
    }
}

// sectionEnd moves down past each key line but not past blank lines or comments. With "[A]",
// "x=1", a blank line and "[B]", a search for y in A leaves it at 2, so a new key goes above the
// blank line.
std::size_t IniFile::FindKey(std::string_view section, std::string_view key, std::size_t* sectionEnd) const {
    bool inSection = false;
    if (sectionEnd) *sectionEnd = std::string::npos;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& text = lines_[i].text;
        if (std::optional<std::string_view> name = SectionName(text)) {
            // Only the first section of a name counts, as on Windows.
            if (inSection) return std::string::npos;
            inSection = cp932::EqualsIgnoreAsciiCase(*name, section);
            if (inSection && sectionEnd) *sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        std::optional<std::string_view> k = KeyOf(text);
        if (!k) continue;
        if (sectionEnd) *sectionEnd = i + 1;
        if (cp932::EqualsIgnoreAsciiCase(*k, key)) return i;
    }
    return std::string::npos;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    std::size_t at = FindKey(section, key, nullptr);
    if (at == std::string::npos) return std::string(defaultValue);
    // A key with nothing after its '=' gives an empty string, not the default.
    return std::string(ValueOf(lines_[at].text));
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const {
    std::size_t at = FindKey(section, key, nullptr);
    if (at == std::string::npos) return defaultValue;
    return ParseInt32(ValueOf(lines_[at].text)).value_or(defaultValue);
}

std::vector<std::string> IniFile::ReadKeys(std::string_view section) const {
    std::vector<std::string> keys;
    bool inSection = false;
    for (const Line& line : lines_) {
        if (std::optional<std::string_view> name = SectionName(line.text)) {
            if (inSection) break;
            inSection = cp932::EqualsIgnoreAsciiCase(*name, section);
        } else if (inSection) {
            if (std::optional<std::string_view> k = KeyOf(line.text)) keys.emplace_back(*k);
        }
    }
    return keys;
}

std::string IniFile::NewLineEnd() const {
    for (const Line& line : lines_)
        if (!line.end.empty()) return line.end;
    return "\r\n";
}

Status IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

Status IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // A line end would split the entry in two, an '=' would end the key early, and a ']' would end
    // the section name early.
    if (value.find_first_of("\r\n") != std::string_view::npos || key.find_first_of("\r\n=") != std::string_view::npos ||
        section.find_first_of("\r\n]") != std::string_view::npos)
        return Error{"設定に書けない文字 (改行など) があります"};
    // A name the reader takes otherwise (spaces or control bytes at its
    // ends, a key line read as a comment or a section) would not be found
    // again, and every later write would add another line.
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    // The whole line is tested, not the key alone: key "[a" with value "b]" would make "[a=b]",
    // which reads as a section.
    if (SectionName("[" + std::string(section) + "]") != section || KeyOf(keyLine) != key)
        return Error{"設定の名前に使えない文字 (前後の空白、先頭の ; # [ など) があります"};

    // Kept so that a failed store can undo every change below, including a line end added to the
    // last line.
    std::vector<Line> before = lines_;
    const std::string end = NewLineEnd();
    std::size_t sectionEnd = 0;
    std::size_t at = FindKey(section, key, &sectionEnd);
    if (at != std::string::npos) {
        // Keep the key exactly as the file spells it.
        std::string& text = lines_[at].text;
        // Replaces all that follows the first '=', so writing 5 over "Size = 3" gives "Size =5".
        text = text.substr(0, text.find('=') + 1) + std::string(value);
    } else {
        Line keyLine{std::string(key) + "=" + std::string(value), end};
        if (sectionEnd == std::string::npos) {
            // Without an end on the old last line, the new header would run on from it in the
            // file.
            if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = end;
            lines_.push_back({"[" + std::string(section) + "]", end});
            lines_.push_back(keyLine);
        } else {
            if (sectionEnd == lines_.size() && !lines_.empty() && lines_.back().end.empty()) lines_.back().end = end;
            lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd), keyLine);
        }
    }

    // Success here means only that the list was changed; a disk error shows up in UpdateFile.
    if (held_) return {};
    Status written = Store();
    if (!written) lines_ = std::move(before);
    return written;
}

void IniFile::HoldWrites() {
    // A second call keeps the first snapshot, which is still what the file holds.
    if (!held_) heldFrom_ = lines_;
    held_ = true;
}

Status IniFile::UpdateFile() {
    if (!held_) return {};
    // Holding ends even when the store fails: the held changes are dropped, and later writes go
    // straight to the file.
    held_ = false;
    Status written = Store();
    if (!written) lines_ = std::move(heldFrom_);
    heldFrom_.clear();
    return written;
}

Status IniFile::Store() const {
    std::string bytes;
    for (const Line& line : lines_) bytes += line.text + line.end;
    return ReplaceFileContents(path_, bytes);
}

}  // namespace folivo
