#include "viewer/screens/ReadingMenu.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "viewer/screens/Furniture.h"
#include "viewer/screens/PassEnd.h"
#include "viewer/screens/ReadingLoop.h"
#include "viewer/screens/ThumbnailIndex.h"

namespace folivo {

namespace {

using screen_images::PixelRect;

// Every rectangle here is relative to the panel's top-left corner.
constexpr TRect kPanel{0, 0, 203, 184};
// The option page has one row more.
constexpr TRect kTallPanel{0, 0, 203, 218};
constexpr int kMainItems = 4;
constexpr int kOptionItems = 5;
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
constexpr TRect kTallHandArea{32, 33, 171, 201};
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
enum OptionItem { kBack = 0, kSpeed = 1, kTimer = 2, kStretch = 3, kKeepProportions = 4 };

// One opening of the menu at (a, b): the options it sets and the screens
// it leads to.
class Menu {
public:
    Menu(const TScreenServices& services, const TBook& book, TViewerSettings& settings, TReadingState& reading, int a,
         int b)
        : s_(services), book_(book), settings_(settings), reading_(reading), a_(a), b_(b) {}

    TMenuChoice Run();

private:
    TRect Placed(const TRect& r) const { return {a_ + r.Left, b_ + r.Top, a_ + r.Right, b_ + r.Bottom}; }
    bool Over(const TRect& r) const { return InsideHotspot(Placed(r), s_.mouse.MouseX, s_.mouse.MouseY); }
    void Draw(const PixelRect& piece, const TRect& at) { DrawSheetPieceKeyed(s_.screen, piece, Placed(at)); }

    void Act(int item);
    void StepSpeed();
    PixelRect Label(int item) const;
    void DrawItem(int item, bool lit);
    // What lies under the tall panel when the menu opens, put back before
    // each pass draws its panel: the main page's panel is shorter, and
    // nothing else would cover what the option page's left below it.
    void KeepWhatIsUnder();
    void PutBackWhatIsUnder();

    const TScreenServices& s_;
    const TBook& book_;
    TViewerSettings& settings_;
    TReadingState& reading_;
    const int a_, b_;
    bool optionsOpen_ = false;  // the menu shows its option page
    bool running_ = true;       // the menu's loop runs while it is set
    bool pressed_ = false;      // a button was down in this pass
    // The looks the speed arrows show: solid, or outlined while held.
    PixelRect minusArrow_ = screen_images::kArrowLeft;
    PixelRect plusArrow_ = screen_images::kArrowRight;
    TMenuChoice choice_;
    TRect under_{};
    std::vector<std::uint32_t> underPixels_;
};

void Menu::KeepWhatIsUnder() {
    const Surface* back = s_.screen.BackBuffer.get();
    if (!back || back->IsScaled()) return;
    const TRect r = Placed(kTallPanel);
    under_ = {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, back->Width()),
              std::min(r.Bottom, back->Height())};
    if (under_.Left >= under_.Right || under_.Top >= under_.Bottom) return;
    const std::size_t width = static_cast<std::size_t>(under_.Right - under_.Left);
    for (int y = under_.Top; y < under_.Bottom; ++y)
        underPixels_.insert(underPixels_.end(), back->Row(y) + under_.Left, back->Row(y) + under_.Left + width);
}

void Menu::PutBackWhatIsUnder() {
    Surface* back = s_.screen.BackBuffer.get();
    if (!back || underPixels_.empty()) return;
    const std::size_t width = static_cast<std::size_t>(under_.Right - under_.Left);
    for (int y = under_.Top; y < under_.Bottom; ++y)
        std::copy_n(underPixels_.data() + (y - under_.Top) * width, width, back->Row(y) + under_.Left);
}

// What a press on an item does, on the page shown at that moment.
void Menu::Act(int item) {
    TMouseState& mouse = s_.mouse;
    if (!optionsOpen_) {
        switch (item) {
            case kIndex:
                running_ = false;
                s_.machine.Sleep(kHeldPause);
                mouse.MouseButton = TMouseButton::None;
                if (std::optional<int> spread = ThumbnailIndex(
                        s_, book_,
                        PrepareSpreadPointedAt(s_, book_, reading_.LeftPage,
                                               {reading_.StretchPages, settings_.KeepProportions})))
                    choice_.Spread = spread;
                break;
            case kOptions:
                optionsOpen_ = true;
                mouse.MouseButton = TMouseButton::None;
                break;
            case kTitle:
                running_ = false;
                choice_.Action = TMenuAction::Title;
                break;
            case kQuit:
                running_ = false;
                choice_.Action = TMenuAction::Quit;
                break;
        }
        return;
    }
    switch (item) {
        case kBack:
            optionsOpen_ = false;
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
        case kKeepProportions:
            settings_.KeepProportions = !settings_.KeepProportions;
            mouse.MouseButton = TMouseButton::None;
            break;
    }
}

// A turn needs a speed of at least 1; upwards it stops where an int does.
void Menu::StepSpeed() {
    int& speed = settings_.PageSpeed;
    if (Over(kMinusArrow)) {
        speed = speed > 1 ? speed - 1 : 1;
        minusArrow_ = screen_images::kArrowLeftPressed;
    }
    if (Over(kPlusArrow)) {
        if (speed < INT_MAX) ++speed;
        plusArrow_ = screen_images::kArrowRightPressed;
    }
}

PixelRect Menu::Label(int item) const {
    using namespace screen_images;
    if (!optionsOpen_) {
        constexpr PixelRect kMain[kMainItems] = {kLabelIndex, kLabelOptions, kLabelTitle, kLabelQuit};
        return kMain[item];
    }
    switch (item) {
        case kSpeed:
            return kLabelSpeed;
        case kTimer:
            return reading_.AutoTurn ? kLabelTimerOn : kLabelTimerOff;
        case kStretch:
            return reading_.StretchPages ? kLabelStretchOn : kLabelStretchOff;
        case kKeepProportions:
            return settings_.KeepProportions ? kLabelKeepProportionsOn : kLabelKeepProportionsOff;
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

TMenuChoice Menu::Run() {
    Platform& machine = s_.machine;
    TMouseState& mouse = s_.mouse;
    KeepWhatIsUnder();
    do {
        // F11 closes the menu at once, for reading to switch the display.
        if (mouse.DisplaySwitchAsked) break;
        // The book's pages keep coming while the menu is open.
        s_.screen.PlaceArrivedPages();
        PutBackWhatIsUnder();
        // A press outside the panel closes the menu and is spent on it.
        const TRect& panel = optionsOpen_ ? kTallPanel : kPanel;
        if (!Over(panel) && mouse.Pressed()) running_ = false;
        Draw(optionsOpen_ ? screen_images::kTallMenuPanel : screen_images::kMenuPanel, panel);
        // The rows of the panel drawn this pass; a press that turns the page
        // also ends them where the page it turned to has fewer, and the next
        // pass draws that page whole.
        const auto itemsOnPage = [this] { return optionsOpen_ ? kOptionItems : kMainItems; };
        const int items = itemsOnPage();
        for (int item = 0; item < std::min(items, itemsOnPage()); ++item) {
            const bool hovered = Over(ItemRow(item));
            if (hovered && mouse.Pressed()) Act(item);
            if (choice_.Action == TMenuAction::Quit) return choice_;
            // The label is chosen after the press, so a toggle shows at once.
            DrawItem(item, hovered);
        }
        pressed_ = mouse.MouseButton != TMouseButton::None;
        if (!pressed_) {
            minusArrow_ = screen_images::kArrowLeft;
            plusArrow_ = screen_images::kArrowRight;
        }
        machine.SetCursor(Over(optionsOpen_ ? kTallHandArea : kHandArea) ? CursorShape::HandPoint : CursorShape::Default);
        if (optionsOpen_) {
            s_.screen.DrawNumber(settings_.PageSpeed, a_ + kSpeedX, b_ + kSpeedY);
            Draw(minusArrow_, kMinusArrow);
            Draw(plusArrow_, kPlusArrow);
        }
        if (running_) {
            // The mark points the way the book reads.
            Draw(book_.IsLeftReading() ? screen_images::kArrowLeft : screen_images::kArrowRight, kDirectionMark);
            // The pages around the panel stay at the display's pixels.
            s_.screen.PresentAround(Placed(optionsOpen_ ? kTallPanel : kPanel));
        }
        if (pressed_) machine.Sleep(kHeldPause);
        EndPass(s_, TPassEnd::Moving(pressed_ || s_.screen.PagesComing()));
    } while (running_);
    mouse.MouseButton = TMouseButton::None;
    machine.SetCursor(CursorShape::Default);
    return choice_;
}

}  // namespace

TMenuChoice ReadingMenu(const TScreenServices& services, const TBook& book, TViewerSettings& settings,
                        TReadingState& reading, int x, int y) {
    const int a = PanelCorner(x, services.Width(), kPanel.Right);
    // Placed so that the option page's taller panel fits as well.
    const int b = PanelCorner(y, services.Height(), kTallPanel.Bottom);
    return Menu(services, book, settings, reading, a, b).Run();
}

}  // namespace folivo
