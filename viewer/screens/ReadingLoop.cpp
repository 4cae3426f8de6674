#include "viewer/screens/ReadingLoop.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <deque>
#include <vector>

#include "core/fs/WinFiles.h"
#include "viewer/graphics/SafeSteps.h"
#include "viewer/screens/BookLoading.h"
#include "viewer/screens/Drops.h"
#include "viewer/screens/Furniture.h"
#include "viewer/screens/PassEnd.h"
#include "viewer/screens/SpreadLayout.h"

namespace folivo {

namespace {

constexpr std::uint32_t kAutoTurnInterval = 3000;

// Whether an automatic turn is due at tick count `now`. The tick count wraps
// every 49.7 days, so the due time is compared by its distance ahead of now:
// only a due time at most one interval ahead still lies in the future. One
// further ahead was set long ago, before the timer was switched off, and is
// due as well.
bool AutoTurnDue(std::uint32_t now, std::optional<std::uint32_t> due) {
    if (!due) return true;
    const std::uint32_t ahead = *due - now;
    return ahead == 0 || ahead > kAutoTurnInterval;
}

// One visit of the reading loop: the book, the speed and the state it
// turns, and the services it draws with.
class Reader {
public:
    Reader(const TScreenServices& services, const TBook& book, TViewerSettings& settings, TReadingState& state,
           ReadingPlaces* places)
        : s_(services), book_(book), settings_(settings), st_(state), places_(places) {}

    TScreenMode Run();

private:
    TPageFit Fit() const { return {st_.StretchPages, settings_.KeepProportions}; }
    TRect Place(int p, THalf half) const { return PagePlace(book_, p, half, s_.Width(), s_.Height(), Fit()); }
    // The outer edge of page p on the left and on the right half.
    int LeftHalfEdge(int p) const { return Place(p, THalf::Left).Left; }
    int RightHalfEdge(int p) const { return Place(p, THalf::Right).Right; }

    bool ForwardAllowed() const { return st_.LeftPage + 1 < book_.LastPage; }
    bool BackwardAllowed() const { return st_.LeftPage > 0; }
    // A left-reading book goes forward by turning its left-hand page.
    TTurnDirection Forward() const {
        return book_.IsLeftReading() ? TTurnDirection::LeftHand : TTurnDirection::RightHand;
    }
    TTurnDirection Backward() const {
        return book_.IsLeftReading() ? TTurnDirection::RightHand : TTurnDirection::LeftHand;
    }
    bool Allowed(TTurnDirection direction) const {
        return direction == Forward() ? ForwardAllowed() : BackwardAllowed();
    }
    void StartTurn(TTurnDirection direction) {
        st_.TurnDirection = direction;
        st_.TurnState = TTurnState::Start;
    }
    bool Turning() const { return st_.TurnDirection != TTurnDirection::None; }

    void Input();
    // The oldest press not yet acted on; false when none could act.
    bool TakeKeyPress();
    // Home, End, Page Up and Page Down held down.
    void HeldComfortKeys();
    void Wheel();
    // Presses made on the index or the menu were theirs, not turns.
    void ForgetKeysOfAnotherScreen() { s_.mouse.KeysPressed.clear(); }
    // A drop or F11 that leaves the book; false when there was none.
    bool LeaveForTitle();
    void GoTo(std::optional<int> spread);
    // A spread whose pages are still on their way is waited for, what is on
    // the screen left there: no page is shown before it has come.
    void WaitForSpread(int spread) {
        s_.screen.WaitForPages(spread, spread + 1, [this] { s_.machine.ProcessMessages(); });
    }
    // The spread a turn about to start opens onto.
    int TurnDestination() const {
        const int step = book_.IsLeftReading() ? 2 : -2;  // how far LeftPage moves on a left-hand turn
        return st_.LeftPage + (st_.TurnDirection == TTurnDirection::LeftHand ? step : -step);
    }
    // The spread the book opens at: where it was left, if it is the same
    // book, else the first.
    int StartSpread() const;
    void AutoTurn();
    // What the pass leaves to come: a turn, notches and presses to turn, the
    // timer.
    TPassEnd Outlook() const;
    void TurnStep();
    // How many frames of the display's rate this step of the turn stands
    // for: one, unless the last frame took longer to show (a large display
    // does), so that a turn takes the same time at every size.
    int FramesSinceLastStep();
    void Draw();
    std::vector<TPageShown> Ahead() const;

    const TScreenServices& s_;
    const TBook& book_;
    TViewerSettings& settings_;
    TReadingState& st_;
    ReadingPlaces* places_;
    bool bounce_ = false;
    // What the reading menu was last closed with.
    TMenuAction menuAction_ = TMenuAction::Read;
    // The turning leaf's edges, kept from frame to frame while it turns.
    int leafLeft_ = 0, leafRight_ = 0;
    std::uint32_t lastStepTick_ = 0;
    // Time since the last step not yet counted as frames, in thousandths of
    // a frame; below zero when a step came sooner than a frame.
    std::int64_t frameParts_ = 0;
};

// Step 1 of a frame: keys, presses, the index, the menu and the timer.
// A press waiting since a turn began goes before what is held now: it was
// first.
void Reader::Input() {
    Platform& machine = s_.machine;
    if (!TakeKeyPress()) {
        const TMouseButton button = s_.mouse.MouseButton;
        if ((machine.IsKeyDown(Key::Left) || button == TMouseButton::LeftHalf) && Allowed(TTurnDirection::LeftHand))
            StartTurn(TTurnDirection::LeftHand);
        if ((machine.IsKeyDown(Key::Right) || button == TMouseButton::RightHalf) &&
            Allowed(TTurnDirection::RightHand))
            StartTurn(TTurnDirection::RightHand);
        HeldComfortKeys();
    }
    Wheel();
    if (machine.IsKeyDown(Key::Space)) {
        st_.Reading = false;
        GoTo(ThumbnailIndex(s_, book_, PrepareSpreadPointedAt(s_, book_, st_.LeftPage, Fit())));
        ForgetKeysOfAnotherScreen();
        st_.Reading = true;
    }
    if (s_.mouse.MouseButton == TMouseButton::Right) {
        st_.Reading = false;
        const TMenuChoice choice = ReadingMenu(s_, book_, settings_, st_, s_.mouse.MouseX, s_.mouse.MouseY);
        menuAction_ = choice.Action;
        GoTo(choice.Spread);
        ForgetKeysOfAnotherScreen();
        st_.Reading = true;
        if (menuAction_ == TMenuAction::Quit) return;
    }
    AutoTurn();
}

// Every press is a move of its own, in the order pressed. A press that
// would go past either end is dropped, and the next one tried.
bool Reader::TakeKeyPress() {
    std::deque<Key>& presses = s_.mouse.KeysPressed;
    while (!presses.empty() && !Turning()) {
        const Key key = presses.front();
        presses.pop_front();
        switch (key) {
            case Key::Home:
                GoTo(0);
                return true;
            case Key::End:
                GoTo(book_.LastSpread());
                return true;
            default:
                break;
        }
        // Page Down is the reader's next page, whichever way the book reads.
        const TTurnDirection direction = key == Key::Left       ? TTurnDirection::LeftHand
                                         : key == Key::Right    ? TTurnDirection::RightHand
                                         : key == Key::PageDown ? Forward()
                                                                : Backward();
        if (!Allowed(direction)) continue;
        StartTurn(direction);
        return true;
    }
    return false;
}

// A key held on past its press goes on moving, a turn after a turn.
void Reader::HeldComfortKeys() {
    Platform& machine = s_.machine;
    if (machine.IsKeyDown(Key::Home)) GoTo(0);
    if (machine.IsKeyDown(Key::End)) GoTo(book_.LastSpread());
    if (!Turning() && machine.IsKeyDown(Key::PageDown) && ForwardAllowed()) StartTurn(Forward());
    if (!Turning() && machine.IsKeyDown(Key::PageUp) && BackwardAllowed()) StartTurn(Backward());
}

// One turn a notch: the notches rolled during a turn wait for it to end.
// Those that would go past either end are dropped.
void Reader::Wheel() {
    if (!Turning() && s_.mouse.WheelNotches != 0) {
        const bool down = s_.mouse.WheelNotches > 0;
        s_.mouse.WheelNotches += down ? -1 : 1;
        const TTurnDirection direction = down ? Forward() : Backward();
        if (Allowed(direction)) {
            StartTurn(direction);
        } else {
            s_.mouse.WheelNotches = 0;
        }
    }
}

bool Reader::LeaveForTitle() {
    TMouseState& mouse = s_.mouse;
    if (mouse.DisplaySwitchAsked) {
        // The pages were made for this display's size: the book is opened
        // again at the new one, at this spread.
        if (Result<std::filesystem::path> host = WinToHost(book_.Path)) mouse.DroppedFiles = {host->string()};
        return true;
    }
    const TDrop drop = WhatWasDropped(mouse.DroppedFiles);
    if (drop.kind == TDropKind::None) return false;
    if (drop.kind == TDropKind::Other) {
        mouse.DroppedFiles.clear();
        RefuseDrop(s_.machine, drop);
        return false;
    }
    return true;
}

int Reader::StartSpread() const {
    if (!places_) return 0;
    const std::optional<std::int32_t> place = places_->PlaceOf(book_.Path, book_.Print);
    if (!place) return 0;
    return std::clamp(*place - *place % 2, 0, book_.LastSpread());
}

// The spread chosen in the thumbnail index, if one was.
void Reader::GoTo(std::optional<int> spread) {
    if (!spread) return;
    WaitForSpread(*spread);
    st_.LeftPage = *spread;
    st_.RightPage = *spread + 1;
}

// The timer goes forward to the end, then back to the start, and so on.
void Reader::AutoTurn() {
    Platform& machine = s_.machine;
    if (!AutoTurnDue(machine.TickCount(), st_.NextAutoTurn) || !st_.AutoTurn) return;
    st_.NextAutoTurn = machine.TickCount() + kAutoTurnInterval;
    if (ForwardAllowed() && !bounce_) {
        StartTurn(Forward());
    } else {
        bounce_ = true;
    }
    if (bounce_ && BackwardAllowed()) {
        StartTurn(Backward());
    } else {
        bounce_ = false;
    }
}

TPassEnd Reader::Outlook() const {
    if (Turning() || s_.mouse.WheelNotches != 0 || !s_.mouse.KeysPressed.empty() || s_.screen.PagesComing())
        return TPassEnd::Moving(true);
    if (!st_.AutoTurn) return {};
    const std::uint32_t now = s_.machine.TickCount();
    return TPassEnd::DueAt(AutoTurnDue(now, st_.NextAutoTurn) ? now : *st_.NextAutoTurn);
}

int Reader::FramesSinceLastStep() {
    // Presents are paced at 60 a second; a step late by a stall (a spread
    // waited for) is not made up for by more than a few frames.
    constexpr std::int64_t kFramesASecond = 60;
    constexpr std::int64_t kMostFrames = 4;
    constexpr std::int64_t kFrame = 1000;  // frameParts_ counts thousandths of a frame
    const std::uint32_t now = s_.machine.TickCount();
    const std::uint32_t elapsed = now - std::exchange(lastStepTick_, now);
    if (st_.TurnState == TTurnState::Start) {
        frameParts_ = 0;
        return 1;
    }
    // The parts of a frame that each step leaves over are kept for the
    // next: frames of 1.4 refreshes each count 1, 2, 1, 2, 1 ..., not 1
    // each, which made a turn on a large display 40 % slower. A step comes
    // at least once a frame, so one frame of credit absorbs the ticks'
    // whole milliseconds at the display's own rate.
    frameParts_ += std::int64_t{std::min<std::uint32_t>(elapsed, 1000)} * kFramesASecond;
    const std::int64_t frames = std::clamp<std::int64_t>(frameParts_ / kFrame, 1, kMostFrames);
    frameParts_ = std::clamp<std::int64_t>(frameParts_ - frames * kFrame, -kFrame, kFrame - 1);
    return static_cast<int>(frames);
}

// Step 3: one frame of the turn. The leaf's edges live in slot 3.
void Reader::TurnStep() {
    if (st_.TurnState == TTurnState::Start) WaitForSpread(TurnDestination());
    const int Wh = s_.Width() / 2;
    // A speed below 1 would keep a turn from ever ending; one past the
    // screen ends a phase in one frame, the edges held at the ends of int.
    const int speed = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{std::max(settings_.PageSpeed, 1)} * FramesSinceLastStep(), INT_MAX));
    const int step = book_.IsLeftReading() ? 2 : -2;  // how far LeftPage moves on a left-hand turn
    int& leafLeft = leafLeft_;
    int& leafRight = leafRight_;
    switch (st_.TurnState) {
        case TTurnState::Start:
            if (st_.TurnDirection == TTurnDirection::RightHand) {
                const int p = st_.RightPage;
                leafLeft = Wh;
                leafRight = RightHalfEdge(p);
                st_.MovingPage = p;
                st_.RightPage -= step;
                st_.TurnState = TTurnState::FoldRight;
            } else {
                const int p = st_.LeftPage;
                leafLeft = LeftHalfEdge(p);
                leafRight = Wh;
                st_.MovingPage = p;
                st_.LeftPage += step;
                st_.TurnState = TTurnState::FoldLeft;
            }
            break;
        case TTurnState::FoldRight:
            leafRight = SaturatingSub(leafRight, speed);
            if (leafLeft >= leafRight) {
                leafLeft = leafRight = Wh;
                st_.MovingPage = st_.RightPage - 1;
                st_.TurnState = TTurnState::OpenLeft;
            }
            break;
        case TTurnState::OpenLeft:
            leafLeft = SaturatingSub(leafLeft, speed);
            if (leafLeft <= LeftHalfEdge(st_.MovingPage)) {
                st_.TurnDirection = TTurnDirection::None;
                st_.LeftPage = st_.MovingPage;
                leafLeft = 0;
            }
            break;
        case TTurnState::FoldLeft:
            leafLeft = SaturatingAdd(leafLeft, speed);
            if (leafLeft >= leafRight) {
                leafLeft = leafRight = Wh;
                st_.MovingPage = st_.LeftPage + 1;
                st_.TurnState = TTurnState::OpenRight;
            }
            break;
        case TTurnState::OpenRight:
            leafRight = SaturatingAdd(leafRight, speed);
            if (leafRight >= RightHalfEdge(st_.MovingPage)) {
                st_.TurnDirection = TTurnDirection::None;
                st_.RightPage = st_.MovingPage;
                leafRight = s_.Width();
            }
            break;
    }
}

// Step 4: the background, the two pages, the leaf, and the present. The
// left page stands on the left half, the right page on the right half, and
// the leaf between the edges the turn gives it, upright as it stands on
// its half. On a display larger or smaller than the back buffer, the pages
// the leaf leaves whole are shown at the display's own pixels: once a
// spread has settled at once, while it turns only where those are made
// already; the spreads before and after are made ahead.
void Reader::Draw() {
    TDrawScreen& screen = s_.screen;
    const int W = s_.Width(), H = s_.Height();
    if (!st_.StretchPages || settings_.KeepProportions) DrawBlack(screen, {0, 0, W, H});
    const int slots = Turning() ? 3 : 2;
    std::vector<TPageShown> whole;
    for (int k = 1; k <= slots; ++k) {
        const int p = k == 1 ? st_.LeftPage : k == 2 ? st_.RightPage : st_.MovingPage;
        // Only pages 0 to 499 have surfaces; any other index shows nothing.
        if (p < 0 || p >= TDrawScreen::kPageSlots) continue;
        const TRect source = book_.Page(p);
        TRect to = Place(p, k == 1 ? THalf::Left : THalf::Right);
        if (k == 3) {
            to.Left = leafLeft_;
            to.Right = leafRight_;
        }
        screen.BlitPage(source.Left, source.Top, source.Right, source.Bottom, to.Left, to.Top, to.Right, to.Bottom, p);
        const bool underLeaf = Turning() && k != 3 && to.Left < leafRight_ && leafLeft_ < to.Right;
        if (k != 3 && !underLeaf) whole.push_back({p, source, to});
    }
    screen.PresentPages(whole, Ahead(), Turning());
}

// The pages of the spreads on either side of the one shown.
std::vector<TPageShown> Reader::Ahead() const {
    std::vector<TPageShown> ahead;
    const int first = Turning() ? std::min(st_.LeftPage, st_.MovingPage) : st_.LeftPage;
    for (const int spread : {first + 2, first - 2, first + 4, first}) {
        const std::vector<TPageShown> pages = SpreadShown(book_, spread, s_.Width(), s_.Height(), Fit());
        ahead.insert(ahead.end(), pages.begin(), pages.end());
    }
    return ahead;
}

TScreenMode Reader::Run() {
    TScreenMode next = TScreenMode::Reading;
    st_.Reading = true;
    st_.TurnDirection = TTurnDirection::None;
    st_.TurnState = TTurnState::Start;
    st_.LeftPage = StartSpread();
    st_.RightPage = st_.LeftPage + 1;
    st_.MovingPage = 0;
    // The wheel turned and the keys pressed before the book was open turn
    // nothing in it.
    s_.mouse.WheelNotches = 0;
    s_.mouse.KeysPressed.clear();
    // Each book is read until the menu leaves it.
    menuAction_ = TMenuAction::Read;
    const auto remember = [this] {
        if (places_ && !book_.Path.empty()) places_->Remember(book_.Path, book_.Print, st_.LeftPage);
    };
    WaitForSpread(st_.LeftPage);
    do {
        // The pages decoded meanwhile go into their places, those nearest the
        // spread shown coming next; a page that could not be made shows why
        // in its place.
        s_.screen.PlaceArrivedPages();
        s_.screen.AimPages(st_.LeftPage);
        if (!Turning() && TellPageMemoryRanOut(s_.machine, s_.screen)) return TScreenMode::OutOfMemory;
        if (!Turning()) Input();
        if (menuAction_ == TMenuAction::Quit) {
            remember();
            return TScreenMode::Quit;
        }
        if (menuAction_ == TMenuAction::Title || (!Turning() && LeaveForTitle())) {
            st_.Reading = false;
            next = TScreenMode::Title;
        }
        if (Turning()) TurnStep();
        Draw();
        EndPass(s_, Outlook());
    } while (st_.Reading);
    remember();
    s_.machine.Sleep(100);
    s_.screen.ReleasePages();
    return next;
}

}  // namespace

TScreenMode ReadingLoop(const TScreenServices& services, const TBook& book, TViewerSettings& settings,
                        TReadingState& state, ReadingPlaces* places) {
    return Reader(services, book, settings, state, places).Run();
}

}  // namespace folivo
