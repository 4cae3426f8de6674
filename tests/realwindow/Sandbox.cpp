#include "Sandbox.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace realwindow {

namespace fs = std::filesystem;

namespace {

// Hard links where the file system allows them: the copy is then free and
// still a file of its own folder, which is what a program finds itself by.
void CopyEntry(const fs::path& from, const fs::path& to) {
    if (fs::is_directory(from)) {
        fs::create_directories(to);
        for (const fs::directory_entry& entry : fs::directory_iterator(from))
            CopyEntry(entry.path(), to / entry.path().filename());
        return;
    }
    // Removed first: written through, a link would change the build's file.
    fs::remove(to);
    std::error_code linkError;
    fs::create_hard_link(from, to, linkError);
    if (linkError) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

Sandbox::Sandbox(const fs::path& parent) {
    fs::create_directories(parent);
    std::string pattern = (parent / "case-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    for (const fs::path& folder : {Home(), ConfigHome() / "folivo", Library(), root_ / "runtime"})
        fs::create_directories(folder);
    fs::permissions(root_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    // Drive D is the library, as a user would set it.
    Write("config/folivo/drives.ini", "[Drives]\nD=" + Library().string() + "\n");
}

Sandbox::~Sandbox() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path Sandbox::Write(std::string_view relative, std::string_view bytes) {
    const fs::path file = root_ / fs::path(std::u8string(relative.begin(), relative.end()));
    WriteFileAt(file, bytes);
    return file;
}

void Sandbox::WriteFileAt(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string Sandbox::Read(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

fs::path Sandbox::CopyProgramFolder(const fs::path& buildFolder, const std::vector<std::string>& entries,
                                    const std::string& folderName) {
    const fs::path folder = root_ / (folderName.empty() ? buildFolder.filename() : fs::path(folderName));
    fs::create_directories(folder);
    for (const std::string& entry : entries) {
        if (!fs::exists(buildFolder / entry))
            throw std::runtime_error((buildFolder / entry).string() + " is missing: build the programs first");
        CopyEntry(buildFolder / entry, folder / entry);
    }
    return folder;
}

std::vector<std::string> Sandbox::Environment(const std::string& displayName) const {
    const char* path = std::getenv("PATH");
    return {
        "PATH=" + std::string(path ? path : "/usr/local/bin:/usr/bin:/bin"),
        "HOME=" + Home().string(),
        "XDG_CONFIG_HOME=" + ConfigHome().string(),
        "XDG_RUNTIME_DIR=" + (root_ / "runtime").string(),
        "DISPLAY=" + displayName,
        // File names are UTF-8 on this machine; the programs read the locale.
        "LANG=C.UTF-8",
        "QT_QPA_PLATFORM=xcb",
    };
}

}  // namespace realwindow
