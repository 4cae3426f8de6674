#include "viewer/library/Covers.h"

#include <algorithm>
#include <fstream>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/book/LineText.h"
#include "core/book/PageEntry.h"
#include "core/fs/WinFiles.h"
#include "viewer/load/PagePicture.h"

namespace folivo {

namespace {

// One cover to load: its slot, the page table row the shelf shows it by,
// and the part of its picture LoadPage copies.
struct CoverPage {
    int slot = 0;
    TRect row;
    std::string path;
    int x = 0, y = 0, right = 0, bottom = 0;
};

bool Possible(const TRect& r) { return r.Left >= 0 && r.Top >= 0 && r.Left < r.Right && r.Top < r.Bottom; }

std::optional<TPageEntry> ReadEntry(std::istream& file) {
    std::optional<std::string> piece = ReadLinePiece(file, kBookLineCapacity);
    if (!piece) return std::nullopt;
    Result<TPageEntry> entry = ParseEntryLine(TrimLine(*piece));
    if (!entry) return std::nullopt;
    return std::move(entry).value();
}

// The covers the first lines of a book file give. A line that cannot be
// read or parsed gives none; the next slot still takes the next line.
std::vector<CoverPage> PlanCovers(std::istream& file) {
    std::vector<CoverPage> pages;
    for (int slot = 0; slot < 2; ++slot) {
        std::optional<TPageEntry> entry = ReadEntry(file);
        if (!entry) continue;
        const TPageEntry& e = *entry;
        // Whatever the kind of the book, a first line with a left edge is a
        // spread: its halves are the two covers.
        if (slot == 0 && e.Left > 0) {
            pages.push_back({0, {0, 0, e.Left, e.Bottom}, e.Path, 0, 0, e.Left, e.Bottom});
            pages.push_back({1, {e.Left, e.Top, e.Right, e.Bottom}, e.Path, e.Left, 0, e.Right, e.Bottom});
            break;
        }
        pages.push_back({slot, {e.Left, e.Top, e.Right, e.Bottom}, e.Path, e.Left, e.Top, e.Right, e.Bottom});
    }
    return pages;
}

// How far a picture may be shrunk: every cover cut from it keeps at least
// the box's pixels across its rectangle.
struct Shrink {
    double x = 0.0, y = 0.0;
    void Fit(const TRect& r) {
        auto scale = [](int box, int size) { return size > box ? static_cast<double>(box) / size : 1.0; };
        x = std::max(x, scale(kCoverWidth, r.Right - r.Left));
        y = std::max(y, scale(kCoverHeight, r.Bottom - r.Top));
    }
};

// Decodes the picture of a cover and puts it into its slot; 0 when it is
// there.
int LoadCover(TDrawScreen& screen, const CoverPage& page, const PagePicture& picture) {
    try {
        return screen.LoadPage(page.slot, page.path, page.x, page.y, page.right, page.bottom, picture) ==
                       TPageLoad::Loaded
                   ? 0
                   : -1;
    } catch (const TPageDecodeError&) {
        return -1;
    }
}

}  // namespace

TCoverMissing LoadCovers(TDrawScreen& screen, TBook& book, std::string_view path) {
    TCoverMissing missing{-1, -1};
    std::vector<CoverPage> pages;
    if (Result<std::ifstream> file = OpenWinFile(path)) pages = PlanCovers(file.value());

    for (int slot = 0; slot < 2; ++slot) screen.PageSurface[static_cast<std::size_t>(slot)].reset();
    for (const CoverPage& page : pages) book.SetPage(page.slot, page.row);
    std::erase_if(pages, [](const CoverPage& page) { return !Possible(page.row); });

    // A spread's halves come from one picture: it is decoded once. Two
    // pictures are decoded side by side, the second on a thread of its own.
    std::vector<std::string> pictures;
    for (const CoverPage& page : pages)
        if (std::find(pictures.begin(), pictures.end(), page.path) == pictures.end()) pictures.push_back(page.path);
    TSusiePlugIn& plugIns = screen.PlugIns();
    auto decode = [&pages, &plugIns](const std::string& picturePath) -> std::optional<PagePicture> {
        Shrink shrink;
        for (const CoverPage& page : pages)
            if (page.path == picturePath) shrink.Fit(page.row);
        try {
            return DecodePagePicture(picturePath, plugIns, shrink.x, shrink.y);
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
    };
    std::future<std::optional<PagePicture>> second;
    if (pictures.size() > 1) second = std::async(std::launch::async, decode, pictures[1]);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::optional<PagePicture> picture = i == 0 ? decode(pictures[0]) : second.get();
        if (!picture) continue;
        for (const CoverPage& page : pages)
            if (page.path == pictures[i])
                missing[static_cast<std::size_t>(page.slot)] = LoadCover(screen, page, *picture);
    }
    return missing;
}

}  // namespace folivo
