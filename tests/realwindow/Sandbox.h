#pragma once

// A user of our own for one case: a private home and configuration folder,
// a library of books behind a drive letter, and private copies of the
// programs' folders, so that what a program writes beside itself or in the
// user's settings is the case's alone.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace realwindow {

class Sandbox {
public:
    // A fresh folder below parent (made as needed).
    explicit Sandbox(const std::filesystem::path& parent);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Home() const { return root_ / "home"; }
    std::filesystem::path ConfigHome() const { return root_ / "config"; }
    // Where the drive map puts drive D.
    std::filesystem::path Library() const { return root_ / "library"; }

    // Writes a file below the root (folders made as needed); the path is
    // UTF-8, the bytes are written as they are.
    std::filesystem::path Write(std::string_view relative, std::string_view bytes);
    static void WriteFileAt(const std::filesystem::path& file, std::string_view bytes);
    std::string Read(const std::filesystem::path& file) const;

    // Copies the named entries of a program's build folder (files or whole
    // folders) into a folder below the root: one of the build folder's name,
    // or the one named, which programs installed side by side share. An
    // entry already there is replaced. Returns the folder.
    std::filesystem::path CopyProgramFolder(const std::filesystem::path& buildFolder,
                                            const std::vector<std::string>& entries,
                                            const std::string& folderName = {});

    // The environment a program starts with on the given display: nothing
    // of the test's own but PATH.
    std::vector<std::string> Environment(const std::string& displayName) const;

private:
    std::filesystem::path root_;
};

}  // namespace realwindow
