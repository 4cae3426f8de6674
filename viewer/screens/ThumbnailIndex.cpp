#include "viewer/screens/ThumbnailIndex.h"

#include <cstdint>
#include <deque>
#include <vector>

#include "viewer/screens/Furniture.h"
#include "viewer/screens/PassEnd.h"

namespace folivo {

namespace {

constexpr int kColumns = 6;
constexpr int kRows = 5;
constexpr int kCellWidth = 106;
constexpr int kCellHeight = 96;
// The grid's top-left corner, relative to the screen centre.
constexpr int kGridLeft = -318;
constexpr int kGridTop = -240;
// With the right button held, the pointer this close to the centre line
// (inclusive) does not scroll.
constexpr int kStillBand = 48;
constexpr std::uint32_t kScrollPause = 50;
// How long a key or the right button is held before the grid scrolls on
// by itself: longer than a tap, which lasts two or three passes.
constexpr std::uint32_t kRepeatDelay = 400;
constexpr std::uint32_t kLeavePause = 50;
// The red frame round the pair under the pointer.
constexpr int kFrame = 5;

// One way of scrolling (up or down) as a key repeats: a press scrolls once
// at once, and only held on past a pause does it scroll again, every pass.
struct ScrollRepeat {
    bool held = false;
    std::uint32_t heldSince = 0;  // the tick of the press

    // Whether this pass scrolls, with the way asked for or not at `now`.
    bool Step(bool asked, std::uint32_t now) {
        if (!asked) {
            held = false;
            return false;
        }
        if (!held) {
            held = true;
            heldSince = now;
            return true;
        }
        // Ticks wrap after 49 days; the difference is right across the wrap.
        return now - heldSince >= kRepeatDelay;
    }
};

// One visit of the index: the book it shows, the spread a click chooses,
// and the grid's scroll.
class Index {
public:
    Index(const TScreenServices& services, const TBook& book, const TSpreadPointedAt& pointedAt)
        : s_(services), book_(book), pointedAt_(pointedAt) {}

    std::optional<int> Run();

private:
    int Cx() const { return s_.Width() / 2; }
    int Cy() const { return s_.Height() / 2; }

    void Scroll();
    // One row towards either end, where there is one; false at the end.
    bool RowUp() {
        if (scroll_ < kColumns) return false;
        scroll_ -= kColumns;
        return true;
    }
    bool RowDown() {
        if (scroll_ + kColumns * kRows > book_.LastPage) return false;
        scroll_ += kColumns;
        return true;
    }
    void DrawPairs();
    void DrawHoveredPair(int m, int n, int onLeft, int onRight);
    void Leave();

    TRect Cell(int m, int n) const {
        const int left = Cx() + kGridLeft + kCellWidth * m, top = Cy() + kGridTop + kCellHeight * n;
        return {left, top, left + kCellWidth, top + kCellHeight};
    }
    // Where the pointer counts as over the pair whose first cell is (m, n):
    // a little wider on the left than the pair's cells.
    TRect PairHotspot(int m, int n) const {
        const TRect first = Cell(m, n);
        return {first.Left - 2, first.Top, first.Left + 2 * kCellWidth - 2, first.Bottom};
    }
    // The book's own pages: only a pair whose first page is one of them is
    // framed or opened, whatever the page table and the surfaces hold past
    // the last page.
    bool InBook(int page) const { return page >= 0 && page <= book_.LastPage && page < TDrawScreen::kPageSlots; }
    // A left-reading book stores each facing pair right to left; where both
    // pages are whole images the index shows them the other way round, in
    // the order they were read in.
    bool PairTradesPlaces(int first) const {
        return book_.IsLeftReading() && first + 1 < TBook::kRows && book_.Page(first).Left == 0 &&
               book_.Page(first + 1).Left == 0;
    }
    // The book's pages, and the one a left-reading book that ends on an
    // entry of its own holds beside its last page: that entry is placed on
    // the odd page past the last one, and reading shows it with the last.
    bool Drawn(int page) const {
        return InBook(page) ||
               (book_.IsLeftReading() && page == book_.LastPage + 1 && page % 2 == 1 && page < TDrawScreen::kPageSlots);
    }
    // The page from the top of its image, stretched to the cell; on a
    // larger display it is shown at the display's pixels as well.
    void DrawThumbnail(int page, const TRect& to) {
        if (!Drawn(page)) return;
        const TRect& source = book_.Page(page);
        s_.screen.BlitPage(source.Left, 0, source.Right, source.Bottom, to.Left, to.Top, to.Right, to.Bottom, page);
        shown_.push_back({page, {source.Left, 0, source.Right, source.Bottom}, to});
    }

    const TScreenServices& s_;
    const TBook& book_;
    bool running_ = true;     // the index's loop runs while it is set
    int scroll_ = 0;          // the page in the grid's first cell: a multiple of 6
    bool scrolling_ = false;  // this pass was asked to scroll, whether it could or not
    ScrollRepeat up_, down_;
    std::optional<int> chosen_;  // the first page of the spread clicked
    const TSpreadPointedAt& pointedAt_;
    std::optional<int> pointed_;  // the first page of the spread under the pointer
    std::vector<TPageShown> shown_;  // the thumbnails drawn this pass
};

void Index::Scroll() {
    Platform& machine = s_.machine;
    const TMouseState& mouse = s_.mouse;
    const bool held = mouse.MouseButton == TMouseButton::Right;
    const bool up = machine.IsKeyDown(Key::Up) || (held && mouse.MouseY < Cy() - kStillBand);
    const bool down = machine.IsKeyDown(Key::Down) || (held && mouse.MouseY > Cy() + kStillBand);
    const std::uint32_t now = machine.TickCount();
    if (up_.Step(up, now)) RowUp();
    if (down_.Step(down, now)) RowDown();
    // The wheel: a row a notch, as far as the arrows go.
    for (int notches = s_.mouse.TakeWheelNotches(); notches != 0; notches += notches > 0 ? -1 : 1) {
        if (notches < 0) RowUp();
        if (notches > 0) RowDown();
    }
    // Page Up and Page Down a gridful at a time, Home and End to the ends:
    // each press once, in the order pressed.
    for (std::deque<Key>& presses = s_.mouse.KeysPressed; !presses.empty(); presses.pop_front()) {
        for (int row = 0; row < kRows; ++row) {
            if (presses.front() == Key::PageUp) RowUp();
            if (presses.front() == Key::PageDown) RowDown();
        }
        if (presses.front() == Key::Home) scroll_ = 0;
        if (presses.front() == Key::End)
            while (RowDown()) {
            }
    }
    // Held, the pass waits whether it scrolled or not.
    scrolling_ = up || down;
}

// The grid a pair at a time: columns 0 and 1, 2 and 3, 4 and 5.
void Index::DrawPairs() {
    for (int n = 0; n < kRows; ++n) {
        for (int m = 0; m < kColumns; m += 2) {
            // The grid starts at a multiple of 6, so a pair's first page is
            // always even: the left page of a spread.
            const int first = scroll_ + kColumns * n + m;
            const bool traded = PairTradesPlaces(first);
            const int onLeft = traded ? first + 1 : first, onRight = traded ? first : first + 1;
            if (InsideHotspot(PairHotspot(m, n), s_.mouse.MouseX, s_.mouse.MouseY)) {
                // Once set, the hand stays until the index is left.
                s_.machine.SetCursor(CursorShape::HandPoint);
                if (InBook(first)) {
                    DrawHoveredPair(m, n, onLeft, onRight);
                    if (pointed_ != first && pointedAt_) pointedAt_(first);
                    pointed_ = first;
                    if (s_.mouse.Pressed()) {
                        chosen_ = first;
                        running_ = false;
                    }
                    continue;
                }
            }
            DrawThumbnail(onLeft, Cell(m, n));
            DrawThumbnail(onRight, Cell(m + 1, n));
        }
    }
}

// The pair on a red frame, each page inset, with black behind the second.
void Index::DrawHoveredPair(int m, int n, int onLeft, int onRight) {
    const TRect cell = Cell(m, n);
    const int x0 = cell.Left, y0 = cell.Top;
    DrawSheetPiece(s_.screen, screen_images::kRedSwatch, {x0, y0, x0 + 2 * kCellWidth, y0 + kCellHeight});
    DrawThumbnail(onLeft, {x0 + kFrame, y0 + kFrame, x0 + kCellWidth, y0 + kCellHeight - kFrame});
    const TRect second{x0 + kCellWidth, y0 + kFrame, x0 + 2 * kCellWidth - kFrame, y0 + kCellHeight - kFrame};
    DrawBlack(s_.screen, second);
    DrawThumbnail(onRight, second);
}

void Index::Leave() {
    s_.screen.ForgetThumbnails();
    DrawBlack(s_.screen, {0, 0, s_.Width(), s_.Height()});
    PresentFrame(s_.screen);
    s_.mouse.MouseButton = TMouseButton::None;
    s_.machine.SetCursor(CursorShape::Default);
    s_.machine.Sleep(kLeavePause);
}

std::optional<int> Index::Run() {
    Platform& machine = s_.machine;
    // Notches rolled and keys pressed while reading turned pages there,
    // not rows here.
    s_.mouse.WheelNotches = 0;
    s_.mouse.KeysPressed.clear();
    do {
        // Thumbnails show as their pages come, those from the grid's first
        // on coming next.
        s_.screen.PlaceArrivedPages();
        s_.screen.AimPages(scroll_);
        // F11 leaves at once, for the display to be switched where reading
        // can switch it.
        if (machine.IsKeyDown(Key::Backspace) || s_.mouse.DisplaySwitchAsked) running_ = false;
        Scroll();
        DrawBlack(s_.screen, {0, 0, s_.Width(), s_.Height()});
        shown_.clear();
        DrawPairs();
        s_.screen.PresentThumbnails(shown_);
        if (scrolling_) machine.Sleep(kScrollPause);
        EndPass(s_, TPassEnd::Moving(scrolling_ || s_.screen.PagesComing()));
    } while (running_);
    // A spread chosen before its pages have come is waited for with the
    // index still shown.
    if (chosen_) s_.screen.WaitForPages(*chosen_, *chosen_ + 1, [&machine] { machine.ProcessMessages(); });
    Leave();
    return chosen_;
}

}  // namespace

std::optional<int> ThumbnailIndex(const TScreenServices& services, const TBook& book,
                                  const TSpreadPointedAt& pointedAt) {
    return Index(services, book, pointedAt).Run();
}

TSpreadPointedAt PrepareSpreadPointedAt(const TScreenServices& services, const TBook& book, int current, TPageFit fit) {
    return [&services, &book, current, fit](int spread) {
        const int W = services.Width(), H = services.Height();
        services.screen.PrepareDisplayPictures(SpreadShown(book, spread, W, H, fit),
                                               SpreadShown(book, current, W, H, fit));
    };
}

}  // namespace folivo
