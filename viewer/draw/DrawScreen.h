#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "viewer/graphics/Rect.h"
#include "viewer/draw/Blit.h"
#include "viewer/draw/DrawScreenHost.h"
#include "viewer/draw/FailedPage.h"
#include "viewer/draw/PassMemory.h"
#include "viewer/draw/PicturesAround.h"
#include "viewer/draw/Thumbnails.h"
#include "viewer/graphics/Surface.h"
#include "viewer/load/DisplayPicture.h"
#include "viewer/load/PagePicture.h"
#include "viewer/platform/Platform.h"

namespace folivo {

class TPageArrivals;

// A page image that exists but could not be decoded.
class TPageDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the display is shown.
enum class TDisplayKind { NotChosen = 0, Window = 1, FullScreen = 2 };

// What a blit does: copies a piece of an image surface onto the back
// buffer, the same leaving out the colour key, or presents the back buffer.
enum class TBlitMode { Copy, Present, Keyed };

// What became of a page load.
enum class TPageLoad {
    Loaded,
    Missing,     // the image file does not exist
    Impossible,  // no page surface can have this rectangle's size
    NoSurface,   // the machine had no memory for the surface
};

// A page as a frame shows it: its slot, the rectangle of its image and
// where it stands on the back buffer.
struct TPageShown {
    int p = 0;
    TRect source{};
    TRect to{};
};

// The viewer's only way to put pixels on the display: surfaces for the three
// screen images and for up to 500 pages, a back buffer every frame is drawn
// into, and the present that shows it.
class TDrawScreen {
public:
    static constexpr int kImageSlots = 4;
    static constexpr int kPageSlots = 500;

    explicit TDrawScreen(DrawScreenHost& host);
    ~TDrawScreen();

    // Slot 0 of the images is never filled; 1 "A", 2 "TITLE2", 3 "RIGHT2".
    std::array<std::unique_ptr<Surface>, kImageSlots> ImageSurface;
    std::array<std::unique_ptr<Surface>, kPageSlots> PageSurface;
    std::unique_ptr<Surface> BackBuffer;
    // The image file each page surface was loaded from (Windows path).
    std::array<std::string, kPageSlots> PagePath;
    // Why a page that has come has no surface; BlitPage draws it as a
    // marked card in its place.
    std::array<std::optional<TFailedPage>, kPageSlots> PageFailure;
    std::uint32_t ColorKey = 0;
    TDisplayKind DisplayKind = TDisplayKind::NotChosen;
    std::optional<FontChoice> TextFont;

    // Shows the display of DisplayKind at the host's size and makes the back
    // buffer; false when it cannot.
    bool Init();
    // Releases every surface and the display.
    void Shutdown();
    // Releases every page surface, and stops the pages still to come.
    void ReleasePages();

    // --- pages that come while the book is read -----------------------------
    // The book's pages come from these arrivals, in place of any before.
    void AwaitPages(std::unique_ptr<TPageArrivals> arrivals);
    // Puts the pages decoded since the last call into their surfaces: once
    // a pass of every loop that shows pages.
    void PlaceArrivedPages();
    // Whether page p is still to come; a page that has come may have failed.
    bool PagePending(int p) const;
    // Whether pages are still to come: a screen showing pages keeps passing
    // to place them rather than wait for input.
    bool PagesComing() const;
    // The pages nearest p come next.
    void AimPages(int p);
    // Places pages as they come until `ready` holds, every page has come or
    // there was no memory for one; `idle` runs between (it lets the
    // window's messages in, and may end the arrivals or throw).
    void WaitForPages(const std::function<bool()>& ready, const std::function<void()>& idle);
    // The same until pages first to last have come, those going first.
    void WaitForPages(int first, int last, const std::function<void()>& idle);
    // What could not be made since the last call, a text for each image;
    // and whether the machine had no memory for a page.
    std::vector<std::string> TakePageFailures();
    bool PageMemoryRanOut() const;

    // Copies the named screen image into image surface n; n = 1 must come
    // first, since the top-left pixel of "A" becomes the colour key. False
    // for an unknown image or slot.
    bool LoadResourceImage(int n, std::string_view name);

    // Decodes a page image (Windows path) into page surface p, sized
    // (right + 1) × (bottom + 1), holding the image's pixels from (x, y) at
    // the same coordinates. Throws TPageDecodeError for a file no decoder
    // could read; what the user is told is the caller's to decide.
    TPageLoad LoadPage(int p, std::string_view path, int x, int y, int right, int bottom);
    // The same with the picture already decoded, perhaps shrunk: the surface
    // keeps its size and holds its pixels at the picture's scale, and only
    // from (x, y) on.
    TPageLoad LoadPage(int p, std::string_view path, int x, int y, int right, int bottom, const PagePicture& picture);
    // Whether a page surface sized (right + 1) × (bottom + 1) can be made
    // at all, whatever the picture.
    static bool PageSizePossible(int right, int bottom);
    // The same with a picture nothing else needs: a page that is the whole
    // of a shrunk picture takes its pixels over instead of copying them.
    TPageLoad LoadPage(int p, std::string_view path, int x, int y, int right, int bottom, PagePicture&& picture);

    void Blit(int srcLeft, int srcTop, int srcRight, int srcBottom, int dstLeft, int dstTop, int dstRight,
              int dstBottom, int n, TBlitMode mode);
    // A page that could not be made is drawn as its card.
    void BlitPage(int srcLeft, int srcTop, int srcRight, int srcBottom, int dstLeft, int dstTop, int dstRight,
                  int dstBottom, int p);

    // Presents the whole back buffer with the pages shown laid over it at
    // the display's own pixels, where the display is larger or smaller than
    // the back buffer; pictures not ready yet are waited for unless
    // `onlyReady`. The pages `ahead` are made in the background, and only
    // they and those shown are held.
    void PresentPages(const std::vector<TPageShown>& shown, const std::vector<TPageShown>& ahead, bool onlyReady);
    // Presents the whole back buffer with the pages `shown` (thumbnails)
    // laid over it at the display's own pixels where the display is larger
    // than the back buffer, each averaged down from its page surface.
    void PresentThumbnails(const std::vector<TPageShown>& shown);
    // The thumbnails made are let go.
    void ForgetThumbnails() { thumbnails_.Forget(); }
    // Presents the whole back buffer with the pictures the last PresentPages
    // laid over it laid over again, except over `covered` (back-buffer
    // pixels: an open menu's panel), where the back buffer shows through.
    void PresentAround(const TRect& covered);
    // Makes the pictures of the pages `ahead` at the display's pixels in the
    // background, keeping those of `keep` and dropping the rest (a spread
    // the reader is about to choose, while the one read stays).
    void PrepareDisplayPictures(const std::vector<TPageShown>& ahead, const std::vector<TPageShown>& keep);
    // The display-size pictures held now.
    const DisplayPictures* HeldDisplayPictures() const { return displayPictures_.get(); }
    // The presents so far, and the pictures the last one laid over the back
    // buffer.
    std::uint64_t Presents() const { return presents_; }
    const std::vector<PictureOnDisplay>& PicturesPresented() const { return picturesPresented_; }
    // Kept by the screens' loops from pass to pass (see EndPass).
    TPassMemory PassMemory;

    // Text on the back buffer, transparent behind: numbers in yellow and the
    // screen's font; strings (code page 932) in TextFont, red and green full
    // and blue the low byte of `blue`.
    void DrawNumber(int number, int x, int y);
    void DrawString(std::string_view text, int x, int y, int blue);
    // The width DrawString covers with a code page 932 text in TextFont.
    int StringWidth(std::string_view text) const;

    // The display's size, as the host gives it.
    int Width() const;
    int Height() const;
    TSusiePlugIn& PlugIns();

    // The client area in screen coordinates.
    TRect ClientRectOnScreen() const;

private:
    BlitClip BackBufferClip() const;
    void Draw(const Surface* source, const TRect& from, const TRect& to, bool keyed);

    // The display pixels whose centres a rectangle of the back buffer
    // covers; none where it is not wholly on the back buffer or covers none.
    std::optional<TRect> OnDisplay(const TRect& to, int displayWidth, int displayHeight) const;
    std::optional<DisplayPictureKey> DisplayKey(const TPageShown& page, int displayWidth, int displayHeight) const;
    std::vector<DisplayPictureKey> DisplayKeys(const std::vector<TPageShown>& pages, int displayWidth,
                                               int displayHeight) const;
    // The display's pixels when they are not the back buffer's; nothing
    // when pages are shown as the back buffer has them.
    std::optional<std::pair<int, int>> LargerDisplay() const;

    DrawScreenHost& host_;
    std::unique_ptr<DisplayPictures> displayPictures_;
    std::uint64_t presents_ = 0;
    std::vector<PictureOnDisplay> picturesPresented_;
    // The pictures of the last PresentPages, and pieces of them.
    std::vector<PictureOnDisplay> pagePictures_;
    TPicturesAround around_;
    TThumbnails thumbnails_;
    std::unique_ptr<TPageArrivals> arrivals_;
};

}  // namespace folivo
