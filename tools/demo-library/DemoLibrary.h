#pragma once
// Writes the demo library into a folder: each book's page images in a
// folder of their own, the book files that list them, and a group file
// that lists the books. Everything inside the files is a Windows path made
// through the given drive map, so the viewer on this machine finds it.
// Running it again writes the same bytes.

#include <filesystem>
#include <vector>

#include "core/fs/DriveMap.h"
#include "core/text/Result.h"

namespace demo_library {

struct WrittenLibrary {
    std::vector<std::filesystem::path> books;  // in the order the group lists them
    std::filesystem::path group;
    int imageCount = 0;
};

// Needs a QGuiApplication, for the fonts. Fails, saying which file, when a
// file cannot be written or a path has no Windows form under the map.
folivo::Result<WrittenLibrary> WriteDemoLibrary(const std::filesystem::path& folder, const folivo::DriveMap& drives);

}  // namespace demo_library
