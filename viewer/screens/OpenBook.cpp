#include "viewer/screens/OpenBook.h"

#include "core/fs/WinFiles.h"
#include "core/image/PixelMemory.h"
#include "core/text/Cp932.h"

namespace folivo {

namespace fs = std::filesystem;

namespace {

// The folder of a Windows path: everything before its last "\", found by
// whole characters; none for a bare name.
std::string WindowsFolderOf(std::string_view path) {
    const std::size_t slash = cp932::LastDelimiter(path, "\\");
    if (slash == std::string_view::npos) return {};
    // A book at a drive's root keeps the "\": "D:" alone would name the
    // drive's current folder on Windows.
    const bool driveRoot = slash == 2 && path[1] == ':';
    return std::string(path.substr(0, driveRoot ? slash + 1 : slash));
}

bool IsFolder(const fs::path& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec);
}

}  // namespace

// A volume runs to about 200 pages, each half the screen wide and the
// screen high.
std::size_t PageMemoryForAVolume(const TDrawScreen& screen) {
    constexpr std::size_t kVolumePages = 200;
    const std::size_t pageBytes = static_cast<std::size_t>(screen.Width() / 2) * screen.Height() * 4;
    std::size_t held = 0;
    for (const auto& page : screen.PageSurface)
        if (page) held += page->ByteSize();
    const std::size_t volume = kVolumePages * pageBytes;
    return volume > held ? volume - held : 0;
}

std::string DialogStartFolder(const TOpenBookParts& parts) {
    if (!parts.settings.LastBookFolder.empty()) {
        Result<fs::path> last = WinToHost(parts.settings.LastBookFolder);
        if (last && IsFolder(*last)) return last->string();
    }
    if (IsFolder(parts.demoFolder)) return parts.demoFolder.string();
    return {};
}

TBookLoad OpenBookDialog(const TBookLoading& loading, const TOpenBookParts& parts) {
    // A reader takes longer to choose a book than the system takes to make
    // its pages' memory ready.
    const PixelMemoryPreparation pages(PageMemoryForAVolume(loading.screen));
    std::optional<std::string> chosen = loading.machine.OpenFileDialog(
        std::string(kBookFilesDescription) + "|*.folv; *.folvL; *.folvR", DialogStartFolder(parts));
    if (!chosen) return {};
    return OpenChosenBook(loading, parts, *chosen);
}

TBookLoad OpenChosenBook(const TBookLoading& loading, const TOpenBookParts& parts, const std::string& hostPath) {
    Result<std::string> path = HostToWin(hostPath);
    if (!path) {
        loading.machine.MessageBox(path.error().message, "Folivo", MessageIcon::Error, MessageButtons::Ok);
        return {};
    }
    return LoadAndRemember(loading, parts.settings, *path);
}

TBookLoad LoadAndRemember(const TBookLoading& loading, TViewerSettings& settings, std::string_view path) {
    const TBookLoad load = LoadBook(loading, path);
    if (load.Loaded) {
        if (std::string folder = WindowsFolderOf(path); !folder.empty()) settings.LastBookFolder = std::move(folder);
    }
    return load;
}

}  // namespace folivo
