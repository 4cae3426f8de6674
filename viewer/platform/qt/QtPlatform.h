#pragma once

// The viewer's machine on Qt Widgets. The program makes the QApplication
// before this and keeps it until after.

#include <atomic>
#include <memory>
#include <optional>

#include "viewer/platform/Platform.h"
#include "viewer/platform/qt/FolivoWindow.h"
#include "viewer/platform/qt/PresentPacer.h"

namespace folivo {

class QtPlatform final : public Platform {
public:
    // presentsPerSecond 0 leaves presents unpaced.
    explicit QtPlatform(int presentsPerSecond = 60);
    ~QtPlatform() override;

    void SetInputHandler(InputHandler* handler) override;
    void SetDisplay(const DisplayMode& mode) override;
    void HideDisplay() override;
    void ClientOrigin(int& x, int& y) const override;
    std::optional<WindowPlace> WindowPlacement() const override { return window_->Placement(); }
    void PlaceWindow(const WindowPlace& place) override { window_->Place(place); }
    void Present(const Surface& backBuffer, const TRect& source) override;
    void SetPacedPresents(bool paced) override;
    void DisplayPixels(int& width, int& height) const override;
    void PresentWithPictures(const Surface& backBuffer, const TRect& source,
                             const std::vector<PictureOnDisplay>& pictures) override;
    void ProcessMessages() override;
    bool IsKeyDown(Key key) const override;
    std::uint64_t EventsSeen() const override { return window_->EventsSeen() + eventsBeside_; }
    void WaitForEvents(std::optional<std::uint32_t> untilTick) override;
    void WakeUp() override;
    std::uint32_t TickCount() const override;
    void Sleep(std::uint32_t milliseconds) override;
    void SetCursor(CursorShape shape) override;
    MessageAnswer MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                             MessageButtons buttons) override;
    std::optional<std::string> OpenFileDialog(const std::string& filter, const std::string& startFolder) override;
    std::optional<FontChoice> FontDialog(const FontChoice& initial) override;
    [[noreturn]] void EndProcess(int status) override;

    // Off, WaitForEvents waits for nothing, as ProcessMessages: what an idle
    // screen costs without the wait, for the benchmarks to measure beside it.
    void SetWaitsForInput(bool waits) { waitsForInput_ = waits; }

    // For the tests and the demo, which look at what the window shows.
    FolivoWindow& Window() { return *window_; }

private:
    // A frame presented before the display's refresh while unpaced: it is
    // shown at the next ProcessMessages that finds a frame due, unless a
    // later present takes its place. The back buffer stays the screen's.
    struct PendingFrame {
        const Surface* backBuffer;
        TRect source;
    };
    // Shows the pending frame if a frame is due (or whether or not).
    void ShowPendingFrame(bool dueOrNot);
    void WaitForInputUntil(PacerClock::time_point until);

    std::unique_ptr<FolivoWindow> window_;
    PresentPacer pacer_;
    bool paced_ = true;
    bool waitsForInput_ = true;
    bool waitOwed_ = false;  // a paced frame went; its interval is still to be waited out
    std::optional<PendingFrame> pending_;
    // Wake-ups (from any thread) and dialogs: counted apart from the
    // window's events.
    std::atomic<std::uint64_t> eventsBeside_ = 0;
    std::atomic<bool> wakeUpPending_ = false;
};

}  // namespace folivo
