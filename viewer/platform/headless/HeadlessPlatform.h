#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "viewer/platform/Platform.h"

namespace folivo {

// Thrown when a scripted run presents more frames than its limit, or waits
// for input when the script has none left to give: a screen that never ends
// fails its test instead of hanging it.
struct ScriptExhausted {
    int presents = 0;
};

// The machine for tests: no window, input from a script, a virtual clock,
// dialogs answered from the script and recorded, and every presented frame
// at hand.
class HeadlessPlatform : public Platform {
public:
    struct Input {
        enum Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, Close, Wheel, Drop } kind = KeyDown;
        Key key = Key::Other;
        MouseButton button = MouseButton::Left;
        int x = 0;
        int y = 0;
        int notches = 0;                 // Wheel: notches towards the reader
        std::vector<std::string> files{};  // Drop: host paths

        static Input Press(Key k) { return {KeyDown, k}; }
        static Input Release(Key k) { return {KeyUp, k}; }
        static Input Down(MouseButton b, int x, int y) { return {MouseDown, Key::Other, b, x, y}; }
        static Input Up(MouseButton b, int x, int y) { return {MouseUp, Key::Other, b, x, y}; }
        static Input Move(int x, int y) { return {MouseMove, Key::Other, MouseButton::Left, x, y}; }
        static Input CloseWindow() { return {Close}; }
        static Input Roll(int notchesDown) {
            Input input{Wheel};
            input.notches = notchesDown;
            return input;
        }
        static Input DropFiles(std::vector<std::string> hostPaths) {
            Input input{Drop};
            input.files = std::move(hostPaths);
            return input;
        }
    };

    struct Dialog {
        enum Kind { Message, OpenFile, Font } kind = Message;
        std::string text;     // message text, or the open dialog's filter
        std::string caption;  // message caption, or the open dialog's start folder
        MessageIcon icon = MessageIcon::None;
        MessageButtons buttons = MessageButtons::Ok;
    };

    // --- the script ---------------------------------------------------------
    // Delivered by the first ProcessMessages after that many frames: the
    // presents, and the display's refreshes while a screen waited for input.
    void AtFrame(int frames, Input input);
    // Delivered by the first ProcessMessages once the clock reaches the tick.
    void AtTick(std::uint32_t tick, Input input);
    // Answers for the next dialogs, in order; unanswered ones get Cancel
    // (or No, or Ok for an Ok-only box), no file and no font.
    void AnswerMessage(MessageAnswer answer) { messageAnswers_.push_back(answer); }
    void AnswerOpenFile(std::optional<std::string> hostPath) { fileAnswers_.push_back(std::move(hostPath)); }
    void AnswerFont(std::optional<FontChoice> font) { fontAnswers_.push_back(std::move(font)); }
    // Runs while each open-file dialog is up, before it is answered: the
    // reader looking through folders.
    void WhileOpenFileDialogIsUp(std::function<void()> browse) { browse_ = std::move(browse); }
    // Milliseconds the clock moves on at each paced present (60 a second by
    // default); unpaced presents take no time.
    void SetPresentInterval(double milliseconds) { presentInterval_ = milliseconds; }
    void SetPresentLimit(int presents) { presentLimit_ = presents; }
    // On, WaitForEvents waits as a real machine does, and a still screen
    // stops presenting. Off (unless set), a screen goes on presenting every
    // pass, as on a machine that cannot wait for input: for the scripts that
    // count the passes of still screens.
    void SetWaitsForInput(bool waits) { waitsForInput_ = waits; }
    // Off, neither the frames nor the pictures laid over them are copied.
    void SetKeepFrames(bool keep) { keepFrames_ = keep; }
    void OnPresent(std::function<void(const Surface& frame, int index)> callback) { onPresent_ = std::move(callback); }
    // The display shows the back buffer in an area of this many device
    // pixels (none: at its own size).
    void SetDisplayPixels(int width, int height) {
        displayWidth_ = width;
        displayHeight_ = height;
        ++eventsSeen_;
    }
    // The reader moves or resizes the window.
    void MoveWindowTo(const WindowPlace& place) {
        window_ = place;
        ++eventsSeen_;
    }

    // --- what happened ------------------------------------------------------
    int Presents() const { return presents_; }
    // The waits for input that did wait (the clock ran on in them), and
    // the display's refreshes they took.
    int IdleWaits() const { return idleWaits_; }
    int IdleFrames() const { return idleFrames_; }
    const Surface& LastFrame() const { return lastFrame_; }
    const std::vector<Dialog>& Dialogs() const { return dialogs_; }
    std::optional<int> EndStatus() const { return endStatus_; }
    const std::optional<DisplayMode>& Display() const { return display_; }
    int DisplayChanges() const { return displayChanges_; }
    CursorShape Cursor() const { return cursor_; }
    // The pictures laid over the last frame, copied, with where they stand.
    struct LaidOver {
        Surface picture;
        int x = 0;
        int y = 0;
    };
    const std::vector<LaidOver>& LastPictures() const { return lastPictures_; }
    // Each place the viewer gave the window, in order.
    const std::vector<WindowPlace>& WindowPlacesGiven() const { return placesGiven_; }
    bool PacedPresents() const { return paced_; }
    // Writes the last frame as a PNG, for looking at a failure.
    bool SaveLastFrame(const std::filesystem::path& png) const;

    // --- Platform -----------------------------------------------------------
    void SetInputHandler(InputHandler* handler) override { handler_ = handler; }
    void SetDisplay(const DisplayMode& mode) override;
    void HideDisplay() override { display_.reset(); }
    void ClientOrigin(int& x, int& y) const override;
    std::optional<WindowPlace> WindowPlacement() const override;
    void PlaceWindow(const WindowPlace& place) override;
    void Present(const Surface& backBuffer, const TRect& source) override;
    void SetPacedPresents(bool paced) override { paced_ = paced; }
    void DisplayPixels(int& width, int& height) const override {
        width = displayWidth_;
        height = displayHeight_;
    }
    void PresentWithPictures(const Surface& backBuffer, const TRect& source,
                             const std::vector<PictureOnDisplay>& pictures) override;
    void ProcessMessages() override;
    bool IsKeyDown(Key key) const override { return keysDown_.count(key) > 0; }
    std::uint64_t EventsSeen() const override { return eventsSeen_; }
    // The wait takes no real time: the virtual clock runs on to the first
    // thing due, the script's next input or untilTick, a refresh at a time.
    void WaitForEvents(std::optional<std::uint32_t> untilTick) override;
    void WakeUp() override {
        wakeUpPending_ = true;
        ++eventsSeen_;
    }
    std::uint32_t TickCount() const override { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(clock_)); }
    void Sleep(std::uint32_t milliseconds) override { clock_ += milliseconds; }
    void SetCursor(CursorShape shape) override { cursor_ = shape; }
    MessageAnswer MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                             MessageButtons buttons) override;
    std::optional<std::string> OpenFileDialog(const std::string& filter, const std::string& startFolder) override;
    std::optional<FontChoice> FontDialog(const FontChoice& initial) override;
    [[noreturn]] void EndProcess(int status) override;

    // The virtual clock can also start anywhere, e.g. just before it wraps.
    void SetClock(std::uint64_t milliseconds) { clock_ = static_cast<double>(milliseconds); }

private:
    void Deliver(const Input& input);
    int Frames() const { return presents_ + idleFrames_; }
    bool InputDue() const;

    InputHandler* handler_ = nullptr;
    std::multimap<int, Input> byFrame_;
    std::multimap<std::uint32_t, Input> byTick_;
    std::deque<MessageAnswer> messageAnswers_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::deque<std::optional<FontChoice>> fontAnswers_;
    std::function<void()> browse_;
    std::set<Key> keysDown_;
    std::vector<Dialog> dialogs_;
    std::optional<DisplayMode> display_;
    // A 640 × 480 window centred on a 1280 × 1024 desktop until moved.
    WindowPlace window_{(1280 - 640) / 2, (1024 - 480) / 2, 640, 480, false};
    std::vector<WindowPlace> placesGiven_;
    int displayWidth_ = 0;
    int displayHeight_ = 0;
    std::vector<LaidOver> lastPictures_;
    std::vector<LaidOver> picturesComing_;
    int displayChanges_ = 0;
    CursorShape cursor_ = CursorShape::Default;
    bool paced_ = true;
    double presentInterval_ = 1000.0 / 60.0;
    double clock_ = 0;
    int presents_ = 0;
    bool waitsForInput_ = false;
    int idleFrames_ = 0;
    int idleWaits_ = 0;
    std::atomic<std::uint64_t> eventsSeen_ = 0;
    std::atomic<bool> wakeUpPending_ = false;
    int presentLimit_ = 1000000;
    bool keepFrames_ = true;
    Surface lastFrame_;
    std::function<void(const Surface&, int)> onPresent_;
    std::optional<int> endStatus_;
};

}  // namespace folivo
