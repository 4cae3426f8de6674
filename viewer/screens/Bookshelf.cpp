#include "viewer/screens/Bookshelf.h"

#include <algorithm>

#include "viewer/screens/Furniture.h"
#include "viewer/screens/ShelfLayout.h"
#include "viewer/screens/ShelfList.h"

namespace folivo {

namespace {

// One visit of the bookshelf: the title page opens like a book cover onto
// the lists, and closes over them again. L and R are the cover's left and
// right edges, or the right page's right edge while it unfolds.
class Shelf {
public:
    Shelf(const TScreenServices& services, const TBookshelfParts& parts, TBook& book,
          const std::function<void()>& bookChosen)
        : s_(services), parts_(parts), st_(parts.state), book_(book), bookChosen_(bookChosen) {}

    std::optional<std::string> Run();

private:
    // One step of the phase; false when the lists ended without their
    // closing animation.
    bool Step();
    TRect Tall(int left, int right) const { return {left, cy_ - 240, right, cy_ + 240}; }

    const TScreenServices& s_;
    const TBookshelfParts& parts_;
    TBookshelfState& st_;
    TBook& book_;
    const std::function<void()>& bookChosen_;
    int cx_ = 0, cy_ = 0;
    int step_ = 1;
    int L = 0, R = 0;
    bool running_ = true;
    std::optional<std::string> chosenBook_;
};

// The edges move by the step each pass but never past where the phase
// ends, so the next pass finds them there and starts the next phase.
bool Shelf::Step() {
    TDrawScreen& screen = s_.screen;
    switch (st_.ShelfPhase) {
        case TShelfPhase::CoverSlidesLeft:
            if (L > cx_ - 320) {
                const int d = std::min(step_, L - (cx_ - 320));
                L -= d;
                R -= d;
            } else {
                L = cx_ - 320;
                R = cx_;
                st_.ShelfPhase = TShelfPhase::CoverFolds;
            }
            break;
        case TShelfPhase::CoverFolds:
            DrawWhite(screen, Tall(cx_ - 320, cx_));
            DrawLeftShelfPage(screen);
            if (L < R) {
                L = std::min(L + step_, R);
            } else {
                st_.ShelfPhase = TShelfPhase::RightPageUnfolds;
            }
            break;
        case TShelfPhase::RightPageUnfolds:
        case TShelfPhase::ListsOpen:
            if (R < cx_ + 320) {
                R = std::min(R + step_, cx_ + 320);
            } else {
                R = cx_ + 320;
                st_.ShelfPhase = TShelfPhase::ListsOpen;
                TShelfListResult lists = ShelfList(s_, parts_, book_, bookChosen_);
                chosenBook_ = std::move(lists.ChosenBook);
                if (lists.End != TShelfListEnd::Closed) {
                    // The next visit opens from the start.
                    st_.ShelfPhase = TShelfPhase::CoverSlidesLeft;
                    return false;
                }
            }
            DrawWhite(screen, Tall(cx_ - 320, R));
            DrawLeftShelfPage(screen);
            DrawRightPageTo(screen, Tall(cx_, R));
            break;
        case TShelfPhase::RightPageFoldsBack:
            if (R > cx_) {
                R = std::max(R - step_, cx_);
            } else {
                L = cx_;
                st_.ShelfPhase = TShelfPhase::CoverUnfolds;
            }
            DrawWhite(screen, Tall(cx_ - 320, R));
            DrawRightPageTo(screen, Tall(cx_, R));
            DrawLeftShelfPage(screen);
            break;
        case TShelfPhase::CoverUnfolds:
            if (L > cx_ - 320) {
                L = std::max(L - step_, cx_ - 320);
            } else {
                L = cx_ - 320;
                R = cx_;
                st_.ShelfPhase = TShelfPhase::CoverSlidesBack;
            }
            DrawWhite(screen, Tall(cx_ - 320, cx_));
            DrawLeftShelfPage(screen);
            DrawTitlePageTo(screen, Tall(L, cx_));
            break;
        case TShelfPhase::CoverSlidesBack:
            if (L < cx_ - 160) {
                const int d = std::min(step_, cx_ - 160 - L);
                L += d;
                R += d;
            } else {
                L = cx_ - 160;
                R = cx_ + 160;
                st_.ShelfPhase = TShelfPhase::CoverSlidesBack;
                running_ = false;
            }
            DrawTitlePageTo(screen, Tall(L, R));
            break;
    }
    return true;
}

std::optional<std::string> Shelf::Run() {
    TDrawScreen& screen = s_.screen;
    TViewerSettings& settings = parts_.settings;
    cx_ = s_.Width() / 2;
    cy_ = s_.Height() / 2;
    settings.ShelfSpeed = settings.PageSpeed;
    // A step below 1 would never end a phase; one wider than the screen
    // ends it in one pass all the same, and keeps the edges from running
    // off the end of the integers.
    step_ = std::clamp(settings.ShelfSpeed, 1, std::max(s_.Width(), 1));
    L = cx_ - 160;
    R = cx_ + 160;
    // A visit that closed normally left the cover sliding back, at rest in
    // the middle. The right click that brought us here opens the shelf
    // whether or not its button is still down by the next pass.
    if (st_.ShelfPhase == TShelfPhase::CoverSlidesBack) st_.ShelfPhase = TShelfPhase::CoverSlidesLeft;
    // The animation moves by pixels a frame: paced, it runs at the same
    // speed on every machine.
    s_.machine.SetPacedPresents(true);
    running_ = true;
    do {
        // F11 switches the display at once: the title screen does it, and
        // the next visit opens from the start.
        if (s_.mouse.DisplaySwitchAsked) {
            st_.ShelfPhase = TShelfPhase::CoverSlidesLeft;
            return chosenBook_;
        }
        DrawBlack(screen, {0, 0, s_.Width(), s_.Height()});
        if (!Step()) return chosenBook_;
        if (st_.ShelfPhase < TShelfPhase::RightPageUnfolds) {
            DrawTitlePageTo(screen, Tall(L, R));
        } else if (st_.ShelfPhase < TShelfPhase::CoverSlidesBack) {
            DrawSpine(screen);
        }
        PresentFrame(screen);
        // A right click folds the open lists away, and opens the shelf again
        // while the cover slides back.
        if (s_.mouse.MouseButton == TMouseButton::Right) {
            if (st_.ShelfPhase == TShelfPhase::ListsOpen) st_.ShelfPhase = TShelfPhase::RightPageFoldsBack;
            if (st_.ShelfPhase == TShelfPhase::CoverSlidesBack) st_.ShelfPhase = TShelfPhase::CoverSlidesLeft;
        }
        s_.machine.ProcessMessages();
    } while (running_);
    return chosenBook_;
}

}  // namespace

std::optional<std::string> Bookshelf(const TScreenServices& services, const TBookshelfParts& parts, TBook& book,
                                     const std::function<void()>& bookChosen) {
    return Shelf(services, parts, book, bookChosen).Run();
}

void DrawLeftShelfPage(TDrawScreen& screen) {
    DrawBlack(screen, shelf_layout::At(shelf_layout::kLeftField, screen.Width() / 2, screen.Height() / 2));
    DrawLeftShelfFrame(screen);
    DrawGroupScrollArrows(screen);
}

}  // namespace folivo
