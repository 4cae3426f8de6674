#pragma once

// The big books the load and reading benchmarks read: scanned-looking JPEG
// pages made on the first run and kept in the temporary folder, listed in a
// book file on drive B:.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestImages.h"
#include "core/book/PageEntry.h"
#include "core/book/WriteRows.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"

namespace folivo::bench {

struct Book {
    std::filesystem::path folder;
    std::string windowsPath;  // of the book file, on drive B:
    std::vector<std::filesystem::path> pages;
};

// Drive B: is the book's folder from now on.
inline void UseBook(const Book& book) {
    DriveMap map = DriveMap::Defaults();
    map.Set('B', book.folder);
    DriveMap::SetCurrent(map);
}

inline const Book& MakeBook(int pages, int width, int height) {
    static std::map<int, Book> books;
    const int key = pages * 10000 + width;
    auto found = books.find(key);
    if (found != books.end()) {
        UseBook(found->second);
        return found->second;
    }
    Book book;
    book.folder = std::filesystem::temp_directory_path() /
                  ("folivo-bench-" + std::to_string(width) + "x" + std::to_string(height));
    std::filesystem::create_directories(book.folder);
    std::vector<std::string> rows;
    for (int i = 0; i < pages; ++i) {
        const std::string name = "p" + std::to_string(i) + ".jpg";
        const std::filesystem::path page = book.folder / name;
        if (!std::filesystem::exists(page))
            (void)ReplaceFileContents(page, testing::MakeScannedPageJpeg(width, height, i));
        book.pages.push_back(page);
        rows.push_back(FormatEntryLine({0, 0, width, height, "b:\\" + name}));
    }
    UseBook(book);
    book.windowsPath = "b:\\book" + std::to_string(pages) + ".folvR";
    (void)WriteRows(book.windowsPath, rows);
    return books.emplace(key, std::move(book)).first->second;
}

}  // namespace folivo::bench
