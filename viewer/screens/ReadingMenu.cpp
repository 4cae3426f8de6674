#include "viewer/screens/ReadingMenu.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "viewer/screens/Furniture.h"
#include "viewer/screens/ReadingLoop.h"
#include "viewer/screens/ThumbnailIndex.h"

namespace folivo {

namespace {

using screen_images::PixelRect;

// Every rectangle here is relative to the panel's top-left corner.
constexpr TRect kPanel{0, 0, 203, 184};
constexpr int kItems = 4;
constexpr int kItemPitch = 34;
constexpr TRect ItemRow(int i) { return {33, kItemPitch * i + 32, 171, kItemPitch * i + 67}; }
// Labels stand centred on this column, in their own width.
constexpr int kLabelCentre = 102;
constexpr int kLabelTop = 43;
constexpr int kLabelBottom = 61;
constexpr TRect kMinusArrow{43, 76, 66, 97};
constexpr TRect kPlusArrow{138, 76, 161, 97};
constexpr TRect kDirectionMark{12, 5, 35, 26};
constexpr TRect kHandArea{32, 33, 171, 167};
constexpr int kSpeedX = 173;
constexpr int kSpeedY = 7;
// A pass with a button down waits this long, so a held arrow steps the
// speed about ten times a second.
constexpr std::uint32_t kHeldPause = 100;

// The panel's corner on one axis: at the click wherever the panel fits,
// otherwise moved in just far enough that the whole panel is on the
// screen. A window's back buffer leaves out a piece that does not fit and
// full screen cuts it at the edge, and either way a row would act where
// nothing of it shows.
constexpr int PanelCorner(int click, int screenSide, int panelSide) {
    return std::clamp(click, 0, std::max(screenSide - panelSide, 0));
}

enum MainItem { kIndex = 0, kOptions = 1, kTitle = 2, kQuit = 3 };
enum OptionItem { kBack = 0, kSpeed = 1, kTimer = 2, kStretch = 3 };

// One opening of the menu at (a, b): the options it sets and the screens
// it leads to.
class Menu {
public:
    Menu(const TScreenServices& services, const TBook& book, TViewerSettings& settings, TReadingState& reading, int a,
         int b)
        : s_(services), book_(book), settings_(settings), reading_(reading), st_(reading.Menu), a_(a), b_(b) {}

    TMenuAction Run();

private:
    TRect Placed(const TRect& r) const { return {a_ + r.Left, b_ + r.Top, a_ + r.Right, b_ + r.Bottom}; }
    bool Over(const TRect& r) const { return InsideHotspot(Placed(r), s_.mouse.MouseX, s_.mouse.MouseY); }
    void Draw(const PixelRect& piece, const TRect& at) { DrawKeyedPiece(s_.screen, piece, Placed(at)); }

    void Act(int item);
    void StepSpeed();
    PixelRect Label(int item) const;
    void DrawItem(int item, bool lit);

    const TScreenServices& s_;
    const TBook& book_;
    TViewerSettings& settings_;
    TReadingState& reading_;
    TReadingMenuState& st_;
    const int a_, b_;
    TMenuAction action_ = TMenuAction::Read;
};

// What a press on an item does, on the page shown at that moment.
void Menu::Act(int item) {
    TMouseState& mouse = s_.mouse;
    if (!st_.MenuOptionsOpen) {
        switch (item) {
            case kIndex:
                st_.Running = false;
                s_.machine.Sleep(kHeldPause);
                mouse.MouseButton = TMouseButton::None;
                ThumbnailIndex(s_, book_, reading_);
                break;
            case kOptions:
                st_.MenuOptionsOpen = true;
                mouse.MouseButton = TMouseButton::None;
                break;
            case kTitle:
                st_.Running = false;
                action_ = TMenuAction::Title;
                break;
            case kQuit:
                st_.Running = false;
                action_ = TMenuAction::Quit;
                break;
        }
        return;
    }
    switch (item) {
        case kBack:
            st_.MenuOptionsOpen = false;
            mouse.MouseButton = TMouseButton::None;
            break;
        case kSpeed:
            // Held, the press goes on stepping the speed pass after pass.
            StepSpeed();
            break;
        case kTimer:
            reading_.AutoTurn = !reading_.AutoTurn;
            mouse.MouseButton = TMouseButton::None;
            break;
        case kStretch:
            reading_.StretchPages = !reading_.StretchPages;
            mouse.MouseButton = TMouseButton::None;
            break;
    }
}

// A turn needs a speed of at least 1; upwards it stops where an int does.
void Menu::StepSpeed() {
    int& speed = settings_.PageSpeed;
    if (Over(kMinusArrow)) {
        speed = speed > 1 ? speed - 1 : 1;
        st_.MinusArrow = screen_images::kArrowLeftPressed;
    }
    if (Over(kPlusArrow)) {
        if (speed < INT_MAX) ++speed;
        st_.PlusArrow = screen_images::kArrowRightPressed;
    }
}

PixelRect Menu::Label(int item) const {
    using namespace screen_images;
    if (!st_.MenuOptionsOpen) {
        constexpr PixelRect kMain[kItems] = {kLabelIndex, kLabelOptions, kLabelTitle, kLabelQuit};
        return kMain[item];
    }
    switch (item) {
        case kSpeed:
            return kLabelSpeed;
        case kTimer:
            return reading_.AutoTurn ? kLabelTimerOn : kLabelTimerOff;
        case kStretch:
            return reading_.StretchPages ? kLabelStretchOn : kLabelStretchOff;
        default:
            return kLabelOptions;
    }
}

void Menu::DrawItem(int item, bool lit) {
    Draw(lit ? screen_images::kMenuItemLit : screen_images::kMenuItemUnlit, ItemRow(item));
    const PixelRect label = Label(item);
    const int half = label.width() / 2, top = kItemPitch * item;
    Draw(label, {kLabelCentre - half, top + kLabelTop, kLabelCentre + half, top + kLabelBottom});
}

TMenuAction Menu::Run() {
    Platform& machine = s_.machine;
    TMouseState& mouse = s_.mouse;
    st_ = TReadingMenuState{};
    st_.Running = true;
    do {
        // A press outside the panel closes the menu and is spent on it.
        if (!Over(kPanel) && mouse.Pressed()) st_.Running = false;
        Draw(screen_images::kMenuPanel, kPanel);
        for (int item = 0; item < kItems; ++item) {
            const bool hovered = Over(ItemRow(item));
            if (hovered && mouse.Pressed()) Act(item);
            if (action_ == TMenuAction::Quit) return action_;
            // The label is chosen after the press, so a toggle shows at once.
            DrawItem(item, hovered);
        }
        st_.Pressed = mouse.MouseButton != TMouseButton::None;
        if (!st_.Pressed) {
            st_.MinusArrow = screen_images::kArrowLeft;
            st_.PlusArrow = screen_images::kArrowRight;
        }
        machine.SetCursor(Over(kHandArea) ? CursorShape::HandPoint : CursorShape::Default);
        if (st_.MenuOptionsOpen) {
            s_.screen.DrawNumber(settings_.PageSpeed, a_ + kSpeedX, b_ + kSpeedY);
            Draw(st_.MinusArrow, kMinusArrow);
            Draw(st_.PlusArrow, kPlusArrow);
        }
        if (st_.Running) {
            // The mark points the way the book reads.
            Draw(book_.IsLeftReading() ? screen_images::kArrowLeft : screen_images::kArrowRight, kDirectionMark);
            PresentFrame(s_.screen);
        }
        if (st_.Pressed) machine.Sleep(kHeldPause);
        machine.ProcessMessages();
    } while (st_.Running);
    mouse.MouseButton = TMouseButton::None;
    machine.SetCursor(CursorShape::Default);
    return action_;
}

}  // namespace

TMenuAction ReadingMenu(const TScreenServices& services, const TBook& book, TViewerSettings& settings,
                        TReadingState& reading, int x, int y) {
    const int a = PanelCorner(x, services.Width(), kPanel.Right);
    const int b = PanelCorner(y, services.Height(), kPanel.Bottom);
    return Menu(services, book, settings, reading, a, b).Run();
}

}  // namespace folivo
