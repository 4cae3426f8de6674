#include "viewer/screens/TitleScreen.h"

#include "core/book/PageEntry.h"
#include "viewer/form/Form1.h"
#include "viewer/form/ScreenImages.h"
#include "viewer/form/Settings.h"
#include "viewer/screens/BookLoading.h"
#include "viewer/screens/Bookshelf.h"

namespace folivo {

namespace {

// A caption: where the pointer counts as on it (an open rectangle), and
// its highlight, both relative to the screen centre.
struct Caption {
    TRect hotspot;
    TRect highlightSource;
    TRect highlight;
};

enum CaptionIndex { k640, k800, k1024, kLoad, kExit, kCaptions };

const Caption kTitleCaptions[kCaptions] = {
    {{-152, -67, -72, -50}, {1, 1, 81, 17}, {-154, -69, -70, -49}},   // 640 : 480
    {{-59, -67, 22, -51}, {83, 1, 164, 17}, {-61, -69, 24, -49}},     // 800 : 600
    {{34, -67, 119, -50}, {1, 19, 85, 36}, {32, -69, 121, -48}},      // 1024 : 768
    {{-63, 207, -18, 224}, {87, 19, 132, 35}, {-65, 206, -16, 226}},  // LOAD
    {{-10, 207, 30, 224}, {134, 19, 173, 35}, {-12, 206, 32, 226}},   // EXIT
};

bool Inside(const TForm1& form, const TRect& r) {
    const int cx = form.ScreenWidth / 2, cy = form.ScreenHeight / 2;
    return cx + r.Left < form.MouseX && form.MouseX < cx + r.Right && cy + r.Top < form.MouseY &&
           form.MouseY < cy + r.Bottom;
}

void DrawHighlight(TForm1& form, const Caption& caption) {
    const int cx = form.ScreenWidth / 2, cy = form.ScreenHeight / 2;
    const TRect& s = caption.highlightSource;
    const TRect& d = caption.highlight;
    form.DrawScreen->Blit(s.Left, s.Top, s.Right, s.Bottom, cx + d.Left, cy + d.Top, cx + d.Right, cy + d.Bottom, 1,
                          TDrawScreen::BlitCopy);
}

bool Pressed(const TForm1& form) { return form.MouseButton == 1 || form.MouseButton == 2; }

// Re-creates the display in another mode or size. The settings are saved
// by Shutdown under the resolution being left, and read again for the new
// one; the screen-mode loop then starts the title screen afresh.
void RestartScreen(TForm1& form, int displayKind, TResolution resolution, int width, int height) {
    form.DrawScreen->Shutdown();
    form.DrawScreen->DisplayKind = displayKind;
    form.Resolution = resolution;
    form.ScreenWidth = width;
    form.ScreenHeight = height;
    form.DrawScreen->Init();
    LoadScreenImages(form);
    form.LoadSettings();
}

}  // namespace

void TitleScreen(TForm1& form) {
    TDrawScreen& screen = *form.DrawScreen;
    Platform& machine = form.machine;
    bool enterLatch = false;
    form.TitleRunning = 1;
    do {
        const int cx = form.ScreenWidth / 2, cy = form.ScreenHeight / 2;
        if (machine.IsKeyDown(Key::Enter)) enterLatch = true;

        screen.Blit(2, 78, 3, 79, 0, 0, form.ScreenWidth, form.ScreenHeight, 1, TDrawScreen::BlitCopy);
        screen.Blit(0, 0, 319, 479, cx - 160, cy - 240, cx + 160, cy + 240, 2, TDrawScreen::BlitCopy);

        // The three display captions: a press re-creates the display.
        struct Switch {
            CaptionIndex caption;
            TResolution resolution;
            int width, height;
        };
        const Switch switches[] = {{k640, TResolution::R640x480, 640, 480},
                                   {k800, TResolution::R800x600, 800, 600},
                                   {k1024, TResolution::R1024x768, 1024, 768}};
        for (const Switch& s : switches) {
            const Caption& caption = kTitleCaptions[s.caption];
            if (!Inside(form, caption.hotspot)) continue;
            if (Pressed(form)) {
                form.MouseButton = 0;
                // "640 : 480" toggles between the window and full screen; the
                // others are always full screen.
                int kind = s.caption == k640 ? (screen.DisplayKind == 1 ? 2 : 1) : 2;
                RestartScreen(form, kind, s.resolution, s.width, s.height);
                return;
            }
            DrawHighlight(form, caption);
        }

        if (Inside(form, kTitleCaptions[kLoad].hotspot)) {
            if (Pressed(form) || enterLatch) {
                OpenBookDialog(form);
                form.MouseButton = 0;
                enterLatch = false;
            }
            DrawHighlight(form, kTitleCaptions[kLoad]);
        }

        if (Inside(form, kTitleCaptions[kExit].hotspot)) {
            if (Pressed(form)) {
                screen.Shutdown();
                machine.EndProcess(0);
            }
            DrawHighlight(form, kTitleCaptions[kExit]);
        }

        bool onCaption = false;
        for (const Caption& caption : kTitleCaptions) onCaption = onCaption || Inside(form, caption.hotspot);
        machine.SetCursor(onCaption ? CursorShape::HandPoint : CursorShape::Default);

        screen.Blit(0, 0, form.ScreenWidth, form.ScreenHeight, 0, 0, 0, 0, 0, TDrawScreen::BlitPresent);

        if (form.MouseButton == 3) Bookshelf(form);
        if (form.OpenRequest == 1) {
            form.OpenRequest = 0;
            LoadBook(form, form.PendingBookPath);
        }
        machine.ProcessMessages();
    } while (form.TitleRunning == 1);
}

}  // namespace folivo
