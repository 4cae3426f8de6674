#include "viewer/screens/ReadingLoop.h"

#include <algorithm>
#include <cstdint>

#include "viewer/form/Form1.h"
#include "viewer/screens/ReadingMenu.h"
#include "viewer/screens/ThumbnailIndex.h"

namespace folivo {

namespace {

int PageWidth(const TForm1& f, int p) { return f.Book.PageWidth(p); }
int PageHeight(const TForm1& f, int p) { return f.Book.PageHeight(p); }

// A page narrower than its half stands at its own width unless pages are
// stretched.
bool Narrow(const TForm1& f, int p) { return f.StretchPages == 0 && PageWidth(f, p) < f.ScreenWidth / 2; }

bool ForwardAllowed(const TForm1& f) { return f.LeftPage + 1 < f.Book.LastPage; }
bool BackwardAllowed(const TForm1& f) { return f.LeftPage > 0; }

// A left-reading book goes forward by turning its left-hand page.
int ForwardDirection(const TForm1& f) { return f.Book.IsLeftReading() ? 1 : 2; }
int BackwardDirection(const TForm1& f) { return f.Book.IsLeftReading() ? 2 : 1; }

bool Allowed(const TForm1& f, int direction) {
    return direction == ForwardDirection(f) ? ForwardAllowed(f) : BackwardAllowed(f);
}

void StartTurn(TForm1& f, int direction) {
    f.TurnDirection = direction;
    f.TurnState = 1;
}

// Step 1 of a frame: keys, presses, the index, the menu and the timer.
void Input(TForm1& f, bool& bounce) {
    Platform& machine = f.machine;
    if ((machine.IsKeyDown(Key::Left) || f.MouseButton == 2) && Allowed(f, 1)) StartTurn(f, 1);
    if ((machine.IsKeyDown(Key::Right) || f.MouseButton == 1) && Allowed(f, 2)) StartTurn(f, 2);
    if (machine.IsKeyDown(Key::Space)) {
        f.Reading = 0;
        ThumbnailIndex(f);
        f.Reading = 1;
    }
    if (f.MouseButton == 3) {
        f.Reading = 0;
        ReadingMenu(f, f.MouseX, f.MouseY);
        f.Reading = 1;
    }
    // Tick counts are compared as signed 32-bit values.
    if (static_cast<std::int32_t>(machine.TickCount()) >= static_cast<std::int32_t>(f.NextAutoTurn) &&
        f.AutoTurn == 1) {
        f.NextAutoTurn = machine.TickCount() + 3000;
        if (ForwardAllowed(f) && !bounce) {
            StartTurn(f, ForwardDirection(f));
        } else {
            bounce = true;
        }
        if (bounce && BackwardAllowed(f)) {
            StartTurn(f, BackwardDirection(f));
        } else {
            bounce = false;
        }
    }
}

// Step 3: one frame of the turn. The leaf's edges live in slot 3.
void TurnStep(TForm1& f) {
    const int Wh = f.ScreenWidth / 2, W = f.ScreenWidth;
    // A speed below 1 would keep a turn from ever ending.
    const int s = std::max(f.Settings.PageSpeed, 1);
    int& leafLeft = f.SlotDstLeft[3];
    int& leafRight = f.SlotDstRight[3];
    switch (f.TurnState) {
        case 1:
            if (f.TurnDirection == 2) {
                const int p = f.RightPage;
                leafLeft = Wh;
                leafRight = Narrow(f, p) ? Wh + PageWidth(f, p) : W;
                f.MovingPage = p;
                f.RightPage += f.Book.IsLeftReading() ? -2 : 2;
                f.TurnState = 2;
            } else {
                const int p = f.LeftPage;
                leafLeft = Narrow(f, p) ? Wh - PageWidth(f, p) : 0;
                leafRight = Wh;
                f.MovingPage = p;
                f.LeftPage += f.Book.IsLeftReading() ? 2 : -2;
                f.TurnState = 4;
            }
            break;
        case 2:
            leafRight -= s;
            if (leafLeft >= leafRight) {
                leafLeft = leafRight = Wh;
                f.MovingPage = f.RightPage - 1;
                f.TurnState = 3;
            }
            break;
        case 3:
            leafLeft -= s;
            if (Narrow(f, f.MovingPage) ? leafLeft <= Wh - PageWidth(f, f.MovingPage) : leafLeft <= 0) {
                f.TurnDirection = 0;
                f.LeftPage = f.MovingPage;
                leafLeft = 0;
            }
            break;
        case 4:
            leafLeft += s;
            if (leafLeft >= leafRight) {
                leafLeft = leafRight = Wh;
                f.MovingPage = f.LeftPage + 1;
                f.TurnState = 5;
            }
            break;
        case 5:
            leafRight += s;
            if (Narrow(f, f.MovingPage) ? leafRight >= Wh + PageWidth(f, f.MovingPage) : leafRight >= W) {
                f.TurnDirection = 0;
                f.RightPage = f.MovingPage;
                leafRight = W;
            }
            break;
        default:
            break;
    }
}

// Step 4: the background, the two pages, the leaf, and the present.
void Draw(TForm1& f) {
    TDrawScreen& screen = *f.DrawScreen;
    const int W = f.ScreenWidth, H = f.ScreenHeight, Wh = W / 2, Hh = H / 2;
    if (f.StretchPages == 0) screen.Blit(2, 78, 3, 79, 0, 0, W, H, 1, TDrawScreen::BlitCopy);
    const int slots = f.TurnDirection > 0 ? 3 : 2;
    for (int k = 1; k <= slots; ++k) {
        f.DrawSlot = k;
        const int p = k == 1 ? f.LeftPage : k == 2 ? f.RightPage : f.MovingPage;
        f.SlotPage = p;
        // Only pages 0 to 499 have surfaces; any other index shows nothing.
        if (p < 0 || p >= TDrawScreen::kPageSlots) continue;
        f.SlotSrcLeft[k] = f.Book.PageLeft[p];
        f.SlotSrcTop[k] = f.Book.PageTop[p];
        f.SlotSrcRight[k] = f.Book.PageRight[p];
        f.SlotSrcBottom[k] = f.Book.PageBottom[p];
        if (f.StretchPages == 0 && PageHeight(f, p) < H) {
            f.SlotDstTop = Hh - PageHeight(f, p) / 2;
            f.SlotDstBottom = PageHeight(f, p) / 2 + Hh;
        } else {
            f.SlotDstTop = 0;
            f.SlotDstBottom = H;
        }
        if (k == 1) {
            f.SlotDstLeft[1] = Narrow(f, p) ? Wh - PageWidth(f, p) : 0;
            f.SlotDstRight[1] = Wh;
        } else if (k == 2) {
            f.SlotDstLeft[2] = Wh;
            f.SlotDstRight[2] = Narrow(f, p) ? Wh + PageWidth(f, p) : W;
        }
        screen.BlitPage(f.SlotSrcLeft[k], f.SlotSrcTop[k], f.SlotSrcRight[k], f.SlotSrcBottom[k], f.SlotDstLeft[k],
                        f.SlotDstTop, f.SlotDstRight[k], f.SlotDstBottom, p);
    }
    screen.Blit(0, 0, W, H, 0, 0, 0, 0, 0, TDrawScreen::BlitPresent);
}

}  // namespace

void ReadingLoop(TForm1& f) {
    f.Reading = 1;
    f.TurnDirection = 0;
    f.TurnState = 1;
    f.LeftPage = 0;
    f.RightPage = 1;
    f.MovingPage = 0;
    f.SlotPage = 1;
    bool bounce = false;
    do {
        if (f.TurnDirection == 0) Input(f, bounce);
        if (f.LeaveReading == 1) {
            f.Reading = 0;
            f.ScreenMode = 1;
        }
        if (f.TurnDirection > 0) TurnStep(f);
        Draw(f);
        f.machine.ProcessMessages();
    } while (f.Reading == 1);
    f.machine.Sleep(100);
    f.DrawScreen->ReleasePages();
}

}  // namespace folivo
