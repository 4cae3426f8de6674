// Space: window <-> full screen 800 x 600. Enter: next full-screen size.
// Up: the open dialog. Down: the font dialog. Right click: a message box.
// Escape or the close button: quit.

#include <array>
#include <cstdio>

#include <QApplication>

#include "viewer/platform/qt/QtPlatform.h"
#include "viewer/platform/qt/demo/TestPattern.h"

namespace {

using folivo::DisplayMode;

constexpr std::array<DisplayMode, 3> kFullScreenModes{{{true, 640, 480}, {true, 800, 600}, {true, 1024, 768}}};
constexpr DisplayMode kWindowMode{false, 640, 480};

// The handlers leave a new mode or pointer position in the fields, and Run picks it up on its next
// pass; the dialogs and the message box run right inside the handler. Run's loop has no exit of
// its own: EndProcess ends the program by throwing ProcessEnded, which main catches.
class DemoInput final : public folivo::InputHandler {
public:
    explicit DemoInput(folivo::Platform& platform) : platform_(platform) {}

    void KeyDown(folivo::Key key) override {
        switch (key) {
            case folivo::Key::Escape:
                platform_.EndProcess(0);
                break;
            case folivo::Key::Space:
                nextMode_ = mode_.fullScreen ? kWindowMode : kFullScreenModes[1];
                // Set on leaving full screen as well as on entering it, so the first Enter after
                // coming back goes on from 800 x 600 to 1024 x 768.
                fullScreenIndex_ = 1;
                break;
            case folivo::Key::Enter:
                if (mode_.fullScreen) {
                    // Wraps after the last size: from 1024 x 768, (2 + 1) % 3 is 0, which is 640 x
                    // 480.
                    fullScreenIndex_ = (fullScreenIndex_ + 1) % kFullScreenModes.size();
                    nextMode_ = kFullScreenModes[fullScreenIndex_];
                }
                break;
            case folivo::Key::Up: {
                const auto file = platform_.OpenFileDialog(
                    "Folivoファイル(*.folv *.folvL *.folvR)|*.folv; *.folvL; *.folvR|すべて(*.*)|*.*|", "");
                std::printf("file %s\n", file ? file->c_str() : "(cancelled)");
                // Flushed so that the line shows at once even where stdout is a pipe or a file and
                // would be buffered.
                std::fflush(stdout);
                break;
            }
            case folivo::Key::Down: {
                const auto font = platform_.FontDialog({"DejaVu Sans", 20, 1000, false});
                if (font)
                    std::printf("font %s %d %d %d\n", font->name.c_str(), font->height, font->weight, font->italic);
                std::fflush(stdout);
                break;
            }
            default:
                break;
        }
    }
    void MouseDown(folivo::MouseButton button, int x, int y) override {
        std::printf("down %d at %d,%d\n", static_cast<int>(button), x, y);
        std::fflush(stdout);
        if (button == folivo::MouseButton::Right) {
            platform_.MessageBox("右クリックしました。続けますか?", "Folivo", folivo::MessageIcon::Question,
                                 folivo::MessageButtons::YesNo);
        }
    }
    void MouseUp(folivo::MouseButton, int, int) override {}
    void MouseMove(int x, int y) override {
        pointerX_ = x;
        pointerY_ = y;
    }
    void CloseRequested() override { platform_.EndProcess(0); }

    void Run() {
        platform_.SetDisplay(mode_);
        folivo::Surface backBuffer(mode_.width, mode_.height);
        for (int frame = 0;; ++frame) {
            // The switch waits for the top of the loop, so that the display, the buffer and the
            // source rectangle given to Present change size together, before the next frame is
            // drawn.
            if (nextMode_ != mode_) {
                mode_ = nextMode_;
                std::printf("mode %s %dx%d\n", mode_.fullScreen ? "full screen" : "window", mode_.width, mode_.height);
                std::fflush(stdout);
                platform_.HideDisplay();
                platform_.SetDisplay(mode_);
                backBuffer = folivo::Surface(mode_.width, mode_.height);
            }
            folivo::DrawTestPattern(backBuffer, frame, pointerX_, pointerY_);
            // QtPlatform starts out paced, at 60 presents a second by default, and that sets the
            // speed of this loop; nothing here sleeps.
            platform_.Present(backBuffer, {0, 0, mode_.width, mode_.height});
            platform_.ProcessMessages();
        }
    }

private:
    folivo::Platform& platform_;
    DisplayMode mode_ = kWindowMode;
    DisplayMode nextMode_ = kWindowMode;
    std::size_t fullScreenIndex_ = 1;
    // Far enough outside the buffer that the whole cross is clipped away until the pointer first
    // moves.
    int pointerX_ = -100;
    int pointerY_ = -100;
};

}  // namespace

int main(int argc, char* argv[]) {
    // Declared first and so destroyed last: the platform's window must not outlive the
    // application.
    QApplication application(argc, argv);
    folivo::QtPlatform platform;
    DemoInput input(platform);
    platform.SetInputHandler(&input);
    try {
        input.Run();
    } catch (const folivo::ProcessEnded& ended) {
        // The status given to EndProcess becomes the exit code.
        return ended.status;
    }
}
