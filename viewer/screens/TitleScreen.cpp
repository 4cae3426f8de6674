#include "viewer/screens/TitleScreen.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/image/PixelMemory.h"
#include "core/fs/WinFiles.h"
#include "viewer/images/TitleLayout.h"
#include "viewer/screens/Drops.h"
#include "viewer/screens/Furniture.h"
#include "viewer/screens/PassEnd.h"

namespace folivo {

namespace {

// A caption: its name in the screen images, and where the pointer counts
// as on it (an open rectangle), relative to the screen centre.
struct Caption {
    std::string_view text;
    TRect hotspot;
};

enum CaptionIndex { k640, k800, k1024, kLoad, kExit, kCaptions };

const Caption kHotspots[kCaptions] = {
    {"640 : 480", {-152, -67, -72, -50}}, {"800 : 600", {-59, -67, 22, -51}}, {"1024 : 768", {34, -67, 119, -50}},
    {"LOAD", {-63, 207, -18, 224}},       {"EXIT", {-10, 207, 30, 224}},
};

// The title page stands centred: its top-left corner is here, relative to
// the screen centre.
constexpr int kPageLeft = -screen_images::kPageWidth / 2, kPageTop = -screen_images::kPageHeight / 2;

class Title {
public:
    Title(const TScreenServices& services, const TTitleScreenParts& parts) : s_(services), parts_(parts) {}

    TScreenMode Run();

private:
    bool Inside(const TRect& r) const {
        const int cx = s_.Width() / 2, cy = s_.Height() / 2;
        return InsideHotspot({cx + r.Left, cy + r.Top, cx + r.Right, cy + r.Bottom}, s_.mouse.MouseX, s_.mouse.MouseY);
    }
    bool On(CaptionIndex c) const { return Inside(kHotspots[c].hotspot); }
    void DrawHighlight(CaptionIndex c);
    // A load from the dialog or the bookshelf: a book that showed a page
    // ends the title screen, and one read to its end is read next. True
    // when the title screen ends at once: the machine had no memory for a
    // page.
    bool After(const TBookLoad& load);
    // The bookshelf, and the book chosen on it; true when the title screen
    // ends at once.
    bool Shelf();
    // A book or group dropped on the window (or the book F11 left, to be
    // opened again); true when the title screen ends at once.
    bool Drop();

    const TScreenServices& s_;
    const TTitleScreenParts& parts_;
    bool running_ = true;
    TScreenMode next_ = TScreenMode::Title;
};

// The highlighted caption from the sprite sheet, stretched over the one on
// the title page.
void Title::DrawHighlight(CaptionIndex c) {
    const std::string_view text = kHotspots[c].text;
    for (const screen_images::TitleCaption& caption : screen_images::kTitleCaptions) {
        if (caption.text != text) continue;
        const int left = s_.Width() / 2 + kPageLeft, top = s_.Height() / 2 + kPageTop;
        const screen_images::PixelRect& d = caption.highlight;
        DrawSheetPiece(s_.screen, screen_images::FindRegion(text).rect,
                       {left + d.left, top + d.top, left + d.right, top + d.bottom});
    }
}

bool Title::After(const TBookLoad& load) {
    if (load.PageShown) running_ = false;
    if (load.Loaded || load.OutOfMemory) next_ = load.Next();
    return load.OutOfMemory;
}

bool Title::Shelf() {
    // While the reader looks along the shelf it holds the covers alone; the
    // pages' memory is made ready once a book is chosen, while the shelf
    // closes over it.
    std::optional<PixelMemoryPreparation> pages;
    const auto prepare = [&] { pages.emplace(PageMemoryForAVolume(s_.screen)); };
    if (std::optional<std::string> chosen = Bookshelf(s_, parts_.shelf, parts_.loading.book, prepare))
        return After(LoadAndRemember(parts_.loading, parts_.open.settings, *chosen));
    return false;
}

bool Title::Drop() {
    const TDrop drop = WhatWasDropped(std::exchange(s_.mouse.DroppedFiles, {}));
    switch (drop.kind) {
        case TDropKind::None:
            return false;
        case TDropKind::Other:
            RefuseDrop(s_.machine, drop);
            return false;
        case TDropKind::Book:
            return After(OpenChosenBook(parts_.loading, parts_.open, drop.hostPath));
        case TDropKind::Group:
            break;
    }
    Result<std::string> group = HostToWin(drop.hostPath);
    if (!group) {
        s_.machine.MessageBox(group.error().message, "Folivo", MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    parts_.shelf.state.OpenAtGroup = *group;
    return Shelf();
}

TScreenMode Title::Run() {
    TDrawScreen& screen = s_.screen;
    Platform& machine = s_.machine;
    TMouseState& mouse = s_.mouse;
    bool enterLatch = false;
    do {
        // F11: the display is made again, and the title screen with it.
        if (std::exchange(mouse.DisplaySwitchAsked, false)) {
            parts_.display.SwitchWindowAndFullScreen();
            return next_;
        }
        if (machine.IsKeyDown(Key::Enter)) enterLatch = true;

        DrawBlack(screen, {0, 0, s_.Width(), s_.Height()});
        DrawTitlePage(screen);

        // The three display captions: a press re-creates the display.
        struct Switch {
            CaptionIndex caption;
            TResolution resolution;
        };
        const Switch switches[] = {
            {k640, TResolution::R640x480}, {k800, TResolution::R800x600}, {k1024, TResolution::R1024x768}};
        for (const Switch& sw : switches) {
            if (!On(sw.caption)) continue;
            if (mouse.Pressed()) {
                mouse.MouseButton = TMouseButton::None;
                // "640 : 480" toggles between the window and full screen; the
                // others are always full screen.
                const TDisplayKind kind = sw.caption == k640 && screen.DisplayKind != TDisplayKind::Window
                                              ? TDisplayKind::Window
                                              : TDisplayKind::FullScreen;
                parts_.display.ChangeDisplay(kind, sw.resolution);
                return next_;
            }
            DrawHighlight(sw.caption);
        }

        if (On(kLoad)) {
            if (mouse.Pressed() || enterLatch) {
                if (After(OpenBookDialog(parts_.loading, parts_.open))) return next_;
                mouse.MouseButton = TMouseButton::None;
                enterLatch = false;
            }
            DrawHighlight(kLoad);
        }
        // A book named on the command line is opened on the first pass, at
        // LOAD's step, as if it had been chosen there.
        if (!parts_.commandLineBook.empty() &&
            After(OpenChosenBook(parts_.loading, parts_.open, std::exchange(parts_.commandLineBook, {}))))
            return next_;
        if (running_ && Drop()) return next_;

        if (On(kExit)) {
            if (mouse.Pressed()) return TScreenMode::Quit;
            DrawHighlight(kExit);
        }

        bool onCaption = false;
        for (int c = 0; c < kCaptions; ++c) onCaption = onCaption || On(static_cast<CaptionIndex>(c));
        machine.SetCursor(onCaption ? CursorShape::HandPoint : CursorShape::Default);

        PresentFrame(screen);

        if (mouse.MouseButton == TMouseButton::Right && Shelf()) return next_;
        EndPass(s_);
    } while (running_);
    return next_;
}

}  // namespace

TScreenMode TitleScreen(const TScreenServices& services, const TTitleScreenParts& parts) {
    return Title(services, parts).Run();
}

}  // namespace folivo
