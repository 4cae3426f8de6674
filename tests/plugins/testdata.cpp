/*
 * Locates sample files under the folder compiled in as FOLIVO_TESTDATA_DIR, lists them by
 * extension and reads them whole into memory.
 */
#include "testdata.h"

#include <algorithm>
#include <fstream>
#include <iterator>

fs::path testdataPath(const std::string& relative) { return fs::path(FOLIVO_TESTDATA_DIR) / relative; }

std::vector<fs::path> filesWithExtension(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    }
    // directory_iterator promises no order; sorting keeps runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields empty Bytes.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
