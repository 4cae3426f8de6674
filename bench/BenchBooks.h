#pragma once

// The big books the load and reading benchmarks read: scanned-looking JPEG
// pages made on the first run and kept in the temporary folder, listed in a
// book file on drive B:.

#include <cstdlib>
#include <filesystem>
#include <functional>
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

// A book of `pages` copies of one page in another format, made once from
// a 2400 × 3400 scan by the format's own encoder (`encode` turns page.png
// into page.<ext> in the book's folder); an empty book when the encoder
// cannot be run. The rows give the upright size.
inline const Book& MakeBookOf(const std::string& ext, const std::string& encode, int pages,
                              const std::function<std::string()>& scanPng) {
    static std::map<std::string, Book> books;
    auto found = books.find(ext);
    if (found != books.end()) {
        UseBook(found->second);
        return found->second;
    }
    Book book;
    book.folder = std::filesystem::temp_directory_path() / ("folivo-bench-" + ext);
    std::filesystem::create_directories(book.folder);
    const std::filesystem::path encoded = book.folder / ("page." + ext);
    if (!std::filesystem::exists(encoded)) {
        (void)ReplaceFileContents(book.folder / "page.png", scanPng());
        const std::string command = "cd '" + book.folder.string() + "' && " + encode + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) std::filesystem::remove(encoded);
    }
    std::vector<std::string> rows;
    for (int i = 0; std::filesystem::exists(encoded) && i < pages; ++i) {
        const std::string name = "p" + std::to_string(i) + "." + ext;
        const std::filesystem::path page = book.folder / name;
        if (!std::filesystem::exists(page)) std::filesystem::copy_file(encoded, page);
        book.pages.push_back(page);
        rows.push_back(FormatEntryLine({0, 0, 2400, 3400, "b:\\" + name}));
    }
    UseBook(book);
    book.windowsPath = "b:\\book-" + ext + ".folvR";
    (void)WriteRows(book.windowsPath, rows);
    return books.emplace(ext, std::move(book)).first->second;
}

}  // namespace folivo::bench
