#pragma once

// The viewer's machine on Qt Widgets. The program makes the QApplication
// before this and keeps it until after.

#include <memory>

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
    void Present(const Surface& backBuffer, const TRect& source) override;
    void SetPacedPresents(bool paced) override;
    void ProcessMessages() override;
    bool IsKeyDown(Key key) const override;
    std::uint32_t TickCount() const override;
    void Sleep(std::uint32_t milliseconds) override;
    void SetCursor(CursorShape shape) override;
    MessageAnswer MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                             MessageButtons buttons) override;
    std::optional<std::string> OpenFileDialog(const std::string& filter, const std::string& startFolder) override;
    std::optional<FontChoice> FontDialog(const FontChoice& initial) override;
    [[noreturn]] void EndProcess(int status) override;

    // For the tests and the demo, which look at what the window shows.
    FolivoWindow& Window() { return *window_; }

private:
    std::unique_ptr<FolivoWindow> window_;
    PresentPacer pacer_;
    bool paced_ = true;
};

}  // namespace folivo
