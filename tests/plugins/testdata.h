// The shared test corpora (FOLIVO_TESTDATA_DIR, normally ../shared/testdata
// beside the repository). They are not part of the repository, so tests
// using them skip when a folder is missing, e.g. on a fresh clone.
#pragma once

#include "spi_plugin.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

fs::path testdataPath(const std::string& relative);

// The regular files in dir whose name ends in extension, sorted by name.
std::vector<fs::path> filesWithExtension(const fs::path& dir, const std::string& extension);

Bytes readFile(const fs::path& path);

#define SKIP_IF_CORPUS_ABSENT(dir)                                                            \
    do {                                                                                      \
        if (!fs::is_directory(dir)) GTEST_SKIP() << "test corpus absent: " << (dir).string(); \
    } while (0)
