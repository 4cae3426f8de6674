/*
 * Creates a uniquely named folder below the system's temporary directory, fills it on request and
 * deletes it at the end, and can present such a folder as drive E:.
 */
#include "TempTree.h"

#include <fstream>
#include <stdexcept>
#include <stdlib.h>

#include "core/text/Cp932.h"

namespace folivo::testing {

namespace fs = std::filesystem;

TempTree::TempTree() {
    // mkdtemp replaces the six X's in place, so the buffer must be writable and holds the real
    // name afterwards.
    std::string pattern = (fs::temp_directory_path() / "folivo-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
}

TempTree::~TempTree() {
    std::error_code ec;
    // Read-only folders made by a test must not stop the clean-up.
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Rights are added before the iterator steps into a folder, so it can be opened. Links are
        // skipped because the change would reach their target, perhaps outside the tree.
        if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(root_, ec);
}

fs::path TempTree::File(std::string_view relative, std::string_view bytes) {
    fs::path path = root_ / fs::path(relative);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

fs::path TempTree::Folder(std::string_view relative) {
    fs::path path = root_ / fs::path(relative);
    fs::create_directories(path);
    return path;
}

std::string Sjis(std::string_view utf8) { return cp932::Literal(utf8); }

// The tree member is declared before drives_, so its root exists when the map is built and
// outlasts the mapping.
DriveETree::DriveETree()
    : drives_([this] {
          DriveMap map;
          map.Set('E', tree.Root());
          return map;
      }()) {}

std::string DriveETree::Put(const std::string& name, std::string_view bytes) {
    tree.File(name, bytes);
    return "e:\\" + name;
}

}  // namespace folivo::testing
