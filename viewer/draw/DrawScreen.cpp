/*
 * Every frame is composed in one back buffer and reaches the display through a present, which may
 * lay sharper pictures of the pages over it at the display's own pixels. Init makes that buffer,
 * and until it succeeds the drawing and presenting calls do nothing. Pages are loaded into
 * numbered slots, directly or through background arrivals, and drawn from there with BlitPage.
 * PresentPages also remembers the pictures it laid, so PresentAround can lay them again with a
 * piece cut out. Shutdown and ReleasePages stop the arrivals before they empty the slots.
 */
#include "viewer/draw/DrawScreen.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "core/image/BmpDecoder.h"
#include "core/text/Cp932.h"
#include "spi_picture_limits.h"
#include "viewer/draw/PageArrivals.h"
#include "viewer/draw/TextPainter.h"
#include "viewer/images/ScreenImages.h"

namespace folivo {

namespace {

// The pixels are copied as a single run, which relies on bitmap and surface both storing rows of
// exactly their width with no gap between. The cast comes before the multiplication so that the
// product is not computed in int.
Surface SurfaceFrom(const TBitmap& bitmap) {
    Surface surface(bitmap.Width(), bitmap.Height());
    std::copy_n(bitmap.Data(), static_cast<std::size_t>(bitmap.Width()) * bitmap.Height(), surface.Data());
    return surface;
}

// A page surface of this size can be made: both sides positive and the
// whole within what any decoder would hand over.
bool PageSizeAllowed(std::int64_t width, std::int64_t height) {
    // The sides arrive as 64-bit values because callers add 1 to an int, which could overflow at
    // the largest int.
    return spi_picture_size(width, height) == SPI_PICTURE_SIZE_OK;
}

}  // namespace

// Only a reference is kept, so the host must outlive this object.
TDrawScreen::TDrawScreen(DrawScreenHost& host) : host_(host) {}

// Defined here because the header only forward-declares TPageArrivals, and its unique_ptr needs
// the complete type to be destroyed. The arrivals end first, while the slots still exist.
TDrawScreen::~TDrawScreen() { arrivals_.reset(); }

bool TDrawScreen::Init() {
    Platform& machine = host_.Machine();
    const int width = host_.DisplayWidth(), height = host_.DisplayHeight();
    // The display is set before the size is checked, so it has been asked for even when Init
    // returns false. A DisplayKind of NotChosen is passed on as not full screen, like Window.
    machine.SetDisplay(DisplayMode{DisplayKind == TDisplayKind::FullScreen, width, height});
    if (width <= 0 || height <= 0) return false;
    try {
        BackBuffer = std::make_unique<Surface>(width, height);
    } catch (const std::bad_alloc&) {
        // The exception comes before the assignment, so BackBuffer still holds what it held before
        // the call.
        return false;
    }
    return true;
}

// Page arrivals stop before the surfaces go. Once BackBuffer is null, drawing and presenting
// return early until Init makes another; ColorKey and DisplayKind keep their values.
void TDrawScreen::Shutdown() {
    ReleasePages();
    for (std::unique_ptr<Surface>& image : ImageSurface) image.reset();
    BackBuffer.reset();
    host_.Machine().HideDisplay();
    TextFont.reset();
}

void TDrawScreen::ReleasePages() {
    // The workers stop first, so that nothing is decoded for a page let go.
    arrivals_.reset();
    for (std::unique_ptr<Surface>& page : PageSurface) page.reset();
    for (std::string& path : PagePath) path.clear();
    for (std::optional<TFailedPage>& failure : PageFailure) failure.reset();
    // Thumbnails and display-size pictures are made from the pages just released, and slot numbers
    // are used again for other pages, so both are emptied along with the slots.
    thumbnails_.Forget();
    if (displayPictures_) displayPictures_->Clear();
}

// The assignment destroys any earlier arrivals. A null pointer is allowed: the queries below then
// answer that nothing is coming, and the waits return at once.
void TDrawScreen::AwaitPages(std::unique_ptr<TPageArrivals> arrivals) {
    arrivals_ = std::move(arrivals);
}

void TDrawScreen::PlaceArrivedPages() {
    if (arrivals_) arrivals_->PlaceDecoded();
}

// Running out of memory counts as the end even though the arrivals are not complete, so a loop
// that keeps passing while this holds does not spin for good.
bool TDrawScreen::PagesComing() const { return arrivals_ && !arrivals_->Complete() && !arrivals_->OutOfMemory(); }

bool TDrawScreen::PagePending(int p) const { return arrivals_ && arrivals_->Pending(p); }

void TDrawScreen::AimPages(int p) {
    if (arrivals_) arrivals_->Aim(p);
}

void TDrawScreen::WaitForPages(const std::function<bool()>& ready, const std::function<void()>& idle) {
    // Decoded pages are placed before the tests, so `ready` judges the slots as they now stand. It
    // is asked last, and only while there are arrivals that can still bring something.
    const auto over = [&] {
        PlaceArrivedPages();
        return !arrivals_ || arrivals_->Complete() || arrivals_->OutOfMemory() || ready();
    };
    // If the wait is over on entry, `idle` is not run at all. Otherwise over() has just found
    // arrivals_ set, which the dereference in the loop needs; `idle` may end the arrivals, and the
    // loop's condition checks again.
    while (!over()) {
        // A short wait, so that the window's messages still come in.
        arrivals_->WaitForDecoded(std::chrono::milliseconds(5));
        // Asked again before `idle`, so a page that came during the short wait ends it without
        // another round of messages.
        if (over()) return;
        idle();
    }
}

// Both ends are included, and a range with first above last is ready at once. A page that failed
// is no longer pending and so counts as come.
void TDrawScreen::WaitForPages(int first, int last, const std::function<void()>& idle) {
    AimPages(first);
    WaitForPages(
        [&] {
            for (int p = first; p <= last; ++p)
                if (PagePending(p)) return false;
            return true;
        },
        idle);
}

std::vector<std::string> TDrawScreen::TakePageFailures() {
    return arrivals_ ? arrivals_->TakeFailures() : std::vector<std::string>{};
}

bool TDrawScreen::PageMemoryRanOut() const { return arrivals_ && arrivals_->OutOfMemory(); }

// Each edge is rounded to the nearest display pixel on its own, so two rectangles sharing an edge
// on the back buffer still share it on the display. With a buffer 640 wide and a display 1000
// wide, edges 100 and 101 become 156 and 158.
std::optional<TRect> TDrawScreen::OnDisplay(const TRect& to, int displayWidth, int displayHeight) const {
    if (!BackBuffer) return std::nullopt;
    const std::int64_t W = BackBuffer->Width(), H = BackBuffer->Height();
    // As the scaled back buffer shows it.
    const auto along = [](std::int64_t at, std::int64_t display, std::int64_t buffer) {
        return static_cast<int>((at * display + buffer / 2) / buffer);
    };
    // Checked before the scaling, because integer division rounds towards zero and a negative edge
    // would be rounded the wrong way.
    if (to.Left < 0 || to.Top < 0 || to.Right > W || to.Bottom > H) return std::nullopt;
    const TRect shown{along(to.Left, displayWidth, W), along(to.Top, displayHeight, H), along(to.Right, displayWidth, W),
                      along(to.Bottom, displayHeight, H)};
    // A thin rectangle can vanish on a smaller display: from 640 to 320, edges 1 and 2 both become
    // 1, so nothing is shown.
    if (shown.Right <= shown.Left || shown.Bottom <= shown.Top) return std::nullopt;
    return shown;
}

std::optional<DisplayPictureKey> TDrawScreen::DisplayKey(const TPageShown& page, int displayWidth,
                                                         int displayHeight) const {
    // LoadPage clears the path when a load starts over and sets it on success, so an empty path
    // marks a slot without a loaded page, for which no picture can be decoded.
    if (page.p < 0 || page.p >= kPageSlots || PagePath[static_cast<std::size_t>(page.p)].empty()) return std::nullopt;
    const std::optional<TRect> shown = OnDisplay(page.to, displayWidth, displayHeight);
    if (!shown) return std::nullopt;
    // The page's surface is one wider and higher than its row's size.
    const Surface* surface = PageSurface[static_cast<std::size_t>(page.p)].get();
    const int rowWidth = surface ? surface->Width() - 1 : 0, rowHeight = surface ? surface->Height() - 1 : 0;
    // The picture's place goes into the key along with its size; PresentPages reads it back from
    // there to position the picture.
    return DisplayPictureKey{page.p,      PagePath[static_cast<std::size_t>(page.p)],
                             page.source, shown->Right - shown->Left,
                             shown->Bottom - shown->Top,
                             rowWidth,    rowHeight,
                             shown->Left, shown->Top};
}

// Pages that give no key are left out, so the result can be shorter than `pages` and its indexes
// need not match.
std::vector<DisplayPictureKey> TDrawScreen::DisplayKeys(const std::vector<TPageShown>& pages, int displayWidth,
                                                        int displayHeight) const {
    std::vector<DisplayPictureKey> keys;
    for (const TPageShown& page : pages)
        if (const std::optional<DisplayPictureKey> key = DisplayKey(page, displayWidth, displayHeight))
            keys.push_back(*key);
    return keys;
}

// Despite the name, a display that differs in either side counts, smaller ones included. Without a
// back buffer, or with a display size that is not positive, callers fall back to a plain present.
std::optional<std::pair<int, int>> TDrawScreen::LargerDisplay() const {
    if (!BackBuffer) return std::nullopt;
    int displayWidth = 0, displayHeight = 0;
    host_.Machine().DisplayPixels(displayWidth, displayHeight);
    if (displayWidth <= 0 || displayHeight <= 0 ||
        (displayWidth == BackBuffer->Width() && displayHeight == BackBuffer->Height()))
        return std::nullopt;
    return std::pair{displayWidth, displayHeight};
}

void TDrawScreen::PresentPages(const std::vector<TPageShown>& shown, const std::vector<TPageShown>& ahead,
                               bool onlyReady) {
    if (!BackBuffer) return;
    Platform& machine = host_.Machine();
    const TRect whole{0, 0, BackBuffer->Width(), BackBuffer->Height()};
    const std::optional<std::pair<int, int>> display = LargerDisplay();
    // The old pictures are pointers to surfaces held by displayPictures_, which may drop them
    // below, so the pieces and the list are forgotten first.
    around_.Forget();
    pagePictures_.clear();
    if (!display) {
        ++presents_;
        picturesPresented_.clear();
        machine.Present(*BackBuffer, whole);
        return;
    }
    const auto [displayWidth, displayHeight] = *display;
    if (!displayPictures_) displayPictures_ = std::make_unique<DisplayPictures>(host_.PlugIns());
    const std::vector<DisplayPictureKey> shownKeys = DisplayKeys(shown, displayWidth, displayHeight);
    // The halves of a spread shown at once come from one decode.
    if (!onlyReady) displayPictures_->Start(shownKeys);
    std::vector<PictureOnDisplay> pictures;
    for (const DisplayPictureKey& key : shownKeys) {
        const Surface* picture = onlyReady ? displayPictures_->Ready(key) : displayPictures_->Get(key);
        // A picture that is missing or not ready is left out, and the back buffer shows through
        // there. The caller must therefore have drawn the page on the back buffer as well.
        if (picture) pictures.push_back({picture, key.x, key.y});
    }
    // Called after the pictures are collected, with the shown keys as those to keep, so the
    // pointers in `pictures` stay good for the present below.
    displayPictures_->Prepare(DisplayKeys(ahead, displayWidth, displayHeight), shownKeys);
    ++presents_;
    picturesPresented_ = pictures;
    // Kept apart from picturesPresented_, which the other presents overwrite, so that
    // PresentAround can still start from the full pages.
    pagePictures_ = pictures;
    machine.PresentWithPictures(*BackBuffer, whole, pictures);
}

// pagePictures_ is left alone here, so a later PresentAround still works from the last
// PresentPages, not from these thumbnails.
void TDrawScreen::PresentThumbnails(const std::vector<TPageShown>& shown) {
    if (!BackBuffer) return;
    const TRect whole{0, 0, BackBuffer->Width(), BackBuffer->Height()};
    const std::optional<std::pair<int, int>> display = LargerDisplay();
    std::vector<PictureOnDisplay> pictures;
    if (display) {
        for (const TPageShown& page : shown) {
            if (page.p < 0 || page.p >= kPageSlots) continue;
            const Surface* surface = PageSurface[static_cast<std::size_t>(page.p)].get();
            const std::optional<TRect> at = OnDisplay(page.to, display->first, display->second);
            // A page with no surface, or one not wholly on the back buffer, is skipped and shows
            // as the back buffer has it.
            if (!surface || !at) continue;
            if (const Surface* made = thumbnails_.Get(page.p, *surface, page.source, at->Right - at->Left,
                                                      at->Bottom - at->Top))
                pictures.push_back({made, at->Left, at->Top});
        }
    }
    ++presents_;
    picturesPresented_ = pictures;
    if (pictures.empty()) {
        host_.Machine().Present(*BackBuffer, whole);
    } else {
        host_.Machine().PresentWithPictures(*BackBuffer, whole, pictures);
    }
}

void TDrawScreen::PresentAround(const TRect& covered) {
    const std::optional<std::pair<int, int>> display = LargerDisplay();
    if (!BackBuffer) return;
    const TRect whole{0, 0, BackBuffer->Width(), BackBuffer->Height()};
    if (!display || pagePictures_.empty()) {
        ++presents_;
        picturesPresented_.clear();
        host_.Machine().Present(*BackBuffer, whole);
        return;
    }
    // The display pixels the covered rectangle reaches into, rounded out.
    const auto [displayWidth, displayHeight] = *display;
    // Left and top are rounded down here and right and bottom up, unlike in OnDisplay, so a
    // display pixel only partly under `covered` is left free of pictures. From 640 to 1000, a
    // cover from 101 to 103 becomes 157 to 161.
    const auto down = [](std::int64_t at, std::int64_t shown, std::int64_t drawn) {
        return static_cast<int>(at * shown / drawn);
    };
    const auto up = [](std::int64_t at, std::int64_t shown, std::int64_t drawn) {
        return static_cast<int>((at * shown + drawn - 1) / drawn);
    };
    const TRect onDisplay{down(covered.Left, displayWidth, whole.Right), down(covered.Top, displayHeight, whole.Bottom),
                          up(covered.Right, displayWidth, whole.Right), up(covered.Bottom, displayHeight, whole.Bottom)};
    // The cut starts from the uncut pictures each time, so a cover that moves or shrinks between
    // calls gets its old area back.
    const std::vector<PictureOnDisplay>& pieces = around_.Cut(pagePictures_, onDisplay);
    ++presents_;
    picturesPresented_ = pieces;
    host_.Machine().PresentWithPictures(*BackBuffer, whole, pieces);
}

// Nothing is presented here. When the display matches the back buffer there is nothing to prepare,
// and the store is not even created.
void TDrawScreen::PrepareDisplayPictures(const std::vector<TPageShown>& ahead, const std::vector<TPageShown>& keep) {
    const std::optional<std::pair<int, int>> display = LargerDisplay();
    if (!display) return;
    if (!displayPictures_) displayPictures_ = std::make_unique<DisplayPictures>(host_.PlugIns());
    displayPictures_->Prepare(DisplayKeys(ahead, display->first, display->second),
                              DisplayKeys(keep, display->first, display->second));
}

bool TDrawScreen::LoadResourceImage(int n, std::string_view name) {
    std::span<const unsigned char> bmp = ScreenImageBmp(name);
    TBitmap bitmap;
    // The slot is checked before anything is decoded, and on failure the slot keeps the surface it
    // had.
    if (n < 0 || n >= kImageSlots ||
        !DecodeBmp(std::string_view(reinterpret_cast<const char*>(bmp.data()), bmp.size()), bitmap))
        return false;
    ImageSurface[static_cast<std::size_t>(n)] = std::make_unique<Surface>(SurfaceFrom(bitmap));
    // Loading slot 1 again changes the key for all later keyed draws, since Draw reads ColorKey at
    // each call.
    if (n == 1) ColorKey = ImageSurface[1]->At(0, 0);
    return true;
}

// Both sides are widened before 1 is added, so the largest int gives a size to refuse rather than
// an overflow.
bool TDrawScreen::PageSizePossible(int right, int bottom) {
    return PageSizeAllowed(std::int64_t{right} + 1, std::int64_t{bottom} + 1);
}

TPageLoad TDrawScreen::LoadPage(int p, std::string_view path, int x, int y, int right, int bottom) {
    if (p < 0 || p >= kPageSlots) throw std::out_of_range("page slot " + std::to_string(p));
    // Let go before decoding, so that the old page and the new picture are not in memory together.
    PageSurface[static_cast<std::size_t>(p)].reset();
    // The decoded picture is a temporary, so this picks the PagePicture&& overload, which can take
    // the pixels over without a copy.
    return LoadPage(p, path, x, y, right, bottom, DecodePagePicture(path, host_.PlugIns()));
}

TPageLoad TDrawScreen::LoadPage(int p, std::string_view path, int x, int y, int right, int bottom,
                                const PagePicture& picture) {
    if (p < 0 || p >= kPageSlots) throw std::out_of_range("page slot " + std::to_string(p));
    // A row written before pages were turned upright is of the stored picture.
    if (RowGivesStoredSize(picture, right, bottom)) return LoadPage(p, path, x, y, right, bottom, AsStored(picture));
    // The slot is emptied before the outcome is looked at, so a missing, undecoded or impossible
    // picture leaves no surface, path or failure of the earlier page behind.
    PageSurface[static_cast<std::size_t>(p)].reset();
    PagePath[static_cast<std::size_t>(p)].clear();
    PageFailure[static_cast<std::size_t>(p)].reset();
    if (picture.outcome == PictureLoad::Missing) return TPageLoad::Missing;
    if (picture.outcome == PictureLoad::Undecoded)
        throw TPageDecodeError(cp932::ToUtf8ForDisplay(path) + ": " + picture.reason);

    const std::int64_t width = std::int64_t{right} + 1, height = std::int64_t{bottom} + 1;
    // Passing this also means both sides are at least 1, which the clamps below need for a valid
    // range.
    if (!PageSizeAllowed(width, height)) return TPageLoad::Impossible;
    // Only the part from (x, y) to the edges is ever defined, so only that is
    // stored, at the picture's scale.
    const int originX = static_cast<int>(std::clamp<std::int64_t>(x, 0, width - 1));
    const int originY = static_cast<int>(std::clamp<std::int64_t>(y, 0, height - 1));
    const double sx = picture.ScaleX(), sy = picture.ScaleY();
    // Starts are rounded down and ends up, so a stored pixel that is only partly inside is kept.
    // At half scale with x = 31 and right = 100, the width is 101, the first column 15 and the
    // stored width 51 - 15 = 36.
    const int firstColumn = static_cast<int>(std::floor(originX * sx));
    const int firstRow = static_cast<int>(std::floor(originY * sy));
    const int storedWidth = std::max(1, static_cast<int>(std::ceil(width * sx)) - firstColumn);
    const int storedHeight = std::max(1, static_cast<int>(std::ceil(height * sy)) - firstRow);
    std::unique_ptr<Surface> surface;
    try {
        surface = std::make_unique<Surface>(static_cast<int>(width), static_cast<int>(height), originX, originY,
                                            storedWidth, storedHeight);
    } catch (const std::bad_alloc&) {
        return TPageLoad::NoSurface;
    }
    // The copy is `right` wide and `bottom` high from (x, y), cut at the
    // surface's and the picture's edges.
    const TBitmap& pixels = picture.pixels;
    // Reckoned in full-size pixels, then scaled. In the same example a picture 100 wide ends the
    // copy at 100, which is 50 stored columns, so 35 of the 36 are filled.
    const std::int64_t copyRight = std::min({std::int64_t{x} + right, width, std::int64_t{picture.fullWidth}});
    const std::int64_t copyBottom = std::min({std::int64_t{y} + bottom, height, std::int64_t{picture.fullHeight}});
    const int columns = std::min(static_cast<int>(std::ceil(copyRight * sx)), pixels.Width()) - firstColumn;
    const int rows = std::min(static_cast<int>(std::ceil(copyBottom * sy)), pixels.Height()) - firstRow;
    // Zero unless x lies past the page's last column, where the origin was clamped below x. With x
    // = 150 and right = 100 at full scale, the skip is 50 but only one column is stored, so
    // nothing is copied.
    const int skipColumns = static_cast<int>(std::floor(std::max(x, 0) * sx)) - firstColumn;
    const int skipRows = static_cast<int>(std::floor(std::max(y, 0) * sy)) - firstRow;
    for (int row = skipRows; row < std::min(rows, storedHeight); ++row) {
        const std::uint32_t* from = pixels.Row(firstRow + row) + firstColumn;
        const int count = std::min(columns, storedWidth);
        if (count > skipColumns) std::copy(from + skipColumns, from + count, surface->Row(row) + skipColumns);
    }
    // The slot is filled only once the copy is done.
    PageSurface[static_cast<std::size_t>(p)] = std::move(surface);
    PagePath[static_cast<std::size_t>(p)] = std::string(path);
    return TPageLoad::Loaded;
}

TPageLoad TDrawScreen::LoadPage(int p, std::string_view path, int x, int y, int right, int bottom,
                                PagePicture&& picture) {
    // A page of the whole picture, shrunk both ways, is the picture itself:
    // its pixels span the picture's size in the file; the surface's last
    // column and row, one past the picture, are never drawn from.
    const TBitmap& pixels = picture.pixels;
    // Both sides must be strictly smaller than in the file; a picture at full size, or shrunk one
    // way only, goes to the copying overload. For a 3000 × 4000 picture held as 750 × 1000, the
    // row must give right = 3000 and bottom = 4000.
    const bool whole = picture.outcome == PictureLoad::Decoded && x == 0 && y == 0 &&
                       pixels.Width() < picture.fullWidth && pixels.Height() < picture.fullHeight &&
                       right == picture.fullWidth && bottom == picture.fullHeight &&
                       PageSizeAllowed(std::int64_t{right} + 1, std::int64_t{bottom} + 1);
    if (!whole) return LoadPage(p, path, x, y, right, bottom, static_cast<const PagePicture&>(picture));
    if (p < 0 || p >= kPageSlots) throw std::out_of_range("page slot " + std::to_string(p));
    PageSurface[static_cast<std::size_t>(p)].reset();
    // Read before the call below, because its arguments are evaluated in no fixed order and
    // ReleasePixels takes the pixels out of the same bitmap.
    const int storedWidth = pixels.Width(), storedHeight = pixels.Height();
    PageSurface[static_cast<std::size_t>(p)] =
        std::make_unique<Surface>(right + 1, bottom + 1, picture.fullWidth, picture.fullHeight, storedWidth,
                                  storedHeight, picture.pixels.ReleasePixels());
    PagePath[static_cast<std::size_t>(p)] = std::string(path);
    return TPageLoad::Loaded;
}

// Full screen draws the visible part of a destination that crosses the edge, while any other kind
// draws none of it.
BlitClip TDrawScreen::BackBufferClip() const {
    return DisplayKind == TDisplayKind::FullScreen ? BlitClip::Cut : BlitClip::Reject;
}

void TDrawScreen::Draw(const Surface* source, const TRect& from, const TRect& to, bool keyed) {
    if (!source || !BackBuffer) return;
    StretchBlit(*source, from, *BackBuffer, to, BlitOptions{BackBufferClip(), keyed, ColorKey});
}

void TDrawScreen::Blit(int srcLeft, int srcTop, int srcRight, int srcBottom, int dstLeft, int dstTop, int dstRight,
                       int dstBottom, int n, TBlitMode mode) {
    const TRect source{srcLeft, srcTop, srcRight, srcBottom};
    // An index out of range gives a null image, which Draw ignores; BlitPage throws for a bad slot
    // instead.
    const Surface* image = n >= 0 && n < kImageSlots ? ImageSurface[static_cast<std::size_t>(n)].get() : nullptr;
    switch (mode) {
        case TBlitMode::Copy:
            Draw(image, source, {dstLeft, dstTop, dstRight, dstBottom}, false);
            break;
        case TBlitMode::Keyed:
            Draw(image, source, {dstLeft, dstTop, dstRight, dstBottom}, true);
            break;
        // Only the source rectangle matters here, as the part of the back buffer to present; the
        // image number and the destination are ignored.
        case TBlitMode::Present:
            if (!BackBuffer) break;
            ++presents_;
            picturesPresented_.clear();
            host_.Machine().Present(*BackBuffer, source);
            break;
    }
}

void TDrawScreen::BlitPage(int srcLeft, int srcTop, int srcRight, int srcBottom, int dstLeft, int dstTop, int dstRight,
                           int dstBottom, int p) {
    if (p < 0 || p >= kPageSlots) throw std::out_of_range("page slot " + std::to_string(p));
    const std::size_t slot = static_cast<std::size_t>(p);
    // A surface takes precedence over a recorded failure. A page with neither, such as one still
    // to come, draws nothing.
    if (!PageSurface[slot] && PageFailure[slot] && BackBuffer) {
        DrawFailedPage(*BackBuffer, {dstLeft, dstTop, dstRight, dstBottom}, *PageFailure[slot]);
        return;
    }
    // A page drawn smaller than it is stored (its proportions kept, a
    // thumbnail, the turning leaf) is averaged down, never thinned out.
    if (!PageSurface[slot] || !BackBuffer) return;
    // Averaging applies only where the page is really shrunk; at equal or larger size StretchBlit
    // samples the nearest pixels.
    StretchBlit(*PageSurface[slot], {srcLeft, srcTop, srcRight, srcBottom}, *BackBuffer,
                {dstLeft, dstTop, dstRight, dstBottom}, BlitOptions{BackBufferClip(), false, ColorKey, true});
}

void TDrawScreen::DrawNumber(int number, int x, int y) {
    if (BackBuffer) PaintText(*BackBuffer, std::to_string(number), x, y, 0xFFFF00, std::nullopt);
}

void TDrawScreen::DrawString(std::string_view text, int x, int y, int blue) {
    if (!BackBuffer) return;
    // The mask keeps higher bits of `blue` out of red and green: 0 gives yellow, 255 white, and
    // 0x1FF white as well.
    const std::uint32_t rgb = 0xFFFF00u | (static_cast<std::uint32_t>(blue) & 0xFFu);
    PaintText(*BackBuffer, cp932::ToUtf8ForDisplay(text), x, y, rgb, TextFont);
}

// Converts the text and picks the font just as DrawString does, so the two agree. It needs no back
// buffer.
int TDrawScreen::StringWidth(std::string_view text) const {
    return TextWidth(cp932::ToUtf8ForDisplay(text), TextFont);
}

int TDrawScreen::Width() const { return host_.DisplayWidth(); }
int TDrawScreen::Height() const { return host_.DisplayHeight(); }
TSusiePlugIn& TDrawScreen::PlugIns() { return host_.PlugIns(); }

// The size is the host's, not that of the scaled display, and right and bottom are exclusive.
TRect TDrawScreen::ClientRectOnScreen() const {
    int x = 0, y = 0;
    host_.Machine().ClientOrigin(x, y);
    return {x, y, x + host_.DisplayWidth(), y + host_.DisplayHeight()};
}

}  // namespace folivo
