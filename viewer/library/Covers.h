#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "viewer/book/Book.h"
#include "viewer/draw/DrawScreen.h"

namespace folivo {

// The box each cover is shown in on the bookshelf.
inline constexpr int kCoverWidth = 130;
inline constexpr int kCoverHeight = 205;

// Per cover: 0 when its picture is loaded, -1 when it is not, and
// kCoverComing while its picture is still being decoded (nothing is shown
// for it then: neither the previous book's cover nor "not found").
using TCoverMissing = std::array<int, 2>;
inline constexpr int kCoverComing = 1;

// Loads the first two pages of a book file (Windows path) as its covers:
// cover i goes into row i of the page table and page surface i. A first
// line that is a spread gives both covers, its two halves; otherwise the
// first two lines give one each. Pictures are decoded at about the size of
// the cover box, on worker threads, two pictures side by side. Whatever
// keeps a cover from loading (no book file, no such line, a line that does
// not parse, an impossible rectangle, a picture nothing decodes) leaves
// that cover missing.
//
// Start reads the book's lines and hands the pictures to the workers; the
// covers held stay in place until Finish puts the new ones there. Only the
// book started last ever reaches the page surfaces.
class TCoverLoader {
public:
    TCoverLoader(TDrawScreen& screen, TBook& book);
    // Waits for decodes still running: they write into nothing of ours,
    // but their threads must end.
    ~TCoverLoader();
    TCoverLoader(const TCoverLoader&) = delete;
    TCoverLoader& operator=(const TCoverLoader&) = delete;

    // Starts on this book's covers. The decodes of a book started before
    // are waited for at most `wait` (so that no more than one book's
    // pictures take the cores) and their pictures dropped.
    void Start(std::string_view path, std::chrono::milliseconds wait = std::chrono::milliseconds(250));
    // Whether covers were started and are not in place yet.
    bool Coming() const { return current_ != nullptr; }
    // Puts the covers started last into the page table and the page
    // surfaces once they are decoded, waiting at most `wait` for them.
    // Nothing while they are still being decoded, or none are coming.
    std::optional<TCoverMissing> Finish(std::chrono::milliseconds wait);

private:
    struct Load;
    void LetGoOfFinished();

    TDrawScreen& screen_;
    TBook& book_;
    std::unique_ptr<Load> current_;
    // Loads given up on whose decodes have not ended yet.
    std::vector<std::unique_ptr<Load>> abandoned_;
};

// The covers of a book, waited for until they are in place.
TCoverMissing LoadCovers(TDrawScreen& screen, TBook& book, std::string_view path);

}  // namespace folivo
