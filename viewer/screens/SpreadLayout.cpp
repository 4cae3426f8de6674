/*
 * Works out the screen rectangles for the pages of a spread. SpreadShown picks the pages that
 * exist and asks PagePlace for each one's rectangle; PagePlace scales by one factor, or hands over
 * to AsEver, which treats width and height separately. Nothing is kept between calls.
 */
#include "viewer/screens/SpreadLayout.h"

#include <algorithm>
#include <cmath>

#include "viewer/graphics/SafeSteps.h"

namespace folivo {

namespace {

TRect AsEver(const TBook& book, int p, THalf half, int W, int H, bool stretch) {
    const int Wh = W / 2, Hh = H / 2;
    const int width = book.PageWidth(p), height = book.PageHeight(p);
    const bool narrow = !stretch && width < Wh;
    TRect to{0, 0, 0, H};
    // Both halves round down, so an odd height loses a pixel: 101 on a 480 screen gives 190 to
    // 290.
    if (!stretch && height < H) {
        to.Top = Hh - height / 2;
        to.Bottom = height / 2 + Hh;
    }
    if (half == THalf::Left) {
        to.Left = narrow ? SaturatingSub(Wh, width) : 0;
        to.Right = Wh;
    } else {
        to.Left = Wh;
        to.Right = narrow ? SaturatingAdd(Wh, width) : W;
    }
    return to;
}

bool HasArea(const TBook& book, int p) { return book.PageWidth(p) > 0 && book.PageHeight(p) > 0; }

}  // namespace

TRect PagePlace(const TBook& book, int p, THalf half, int W, int H, TPageFit fit) {
    // Past this line the divisors are above zero and both clamps have an upper bound of at least
    // 1.
    if (!fit.KeepProportions || !HasArea(book, p) || W < 2 || H < 1) return AsEver(book, p, half, W, H, fit.Stretch);
    const int Wh = W / 2;
    double widest = book.PageWidth(p), tallest = book.PageHeight(p);
    // Width and height maxima may come from different pages. On 1280 × 960, 800 × 1200 beside 1000
    // × 1200 gives 0.64: 512 × 768 and 640 × 768.
    if (const std::optional<int> partner = book.PartnerOf(p); partner && HasArea(book, *partner)) {
        widest = std::max(widest, static_cast<double>(book.PageWidth(*partner)));
        tallest = std::max(tallest, static_cast<double>(book.PageHeight(*partner)));
    }
    double scale = std::min(Wh / widest, H / tallest);
    if (!fit.Stretch) scale = std::min(scale, 1.0);
    const int width = std::clamp(static_cast<int>(std::lround(book.PageWidth(p) * scale)), 1, Wh);
    const int height = std::clamp(static_cast<int>(std::lround(book.PageHeight(p) * scale)), 1, H);
    const int top = (H - height) / 2;
    if (half == THalf::Left) return {Wh - width, top, Wh, top + height};
    return {Wh, top, Wh + width, top + height};
}

std::vector<TPageShown> SpreadShown(const TBook& book, int spread, int W, int H, TPageFit fit) {
    std::vector<TPageShown> shown;
    for (int p = spread; p <= spread + 1; ++p) {
        // A page left out does not move the other to its half.
        if (p < 0 || p > book.LastPage || p >= TDrawScreen::kPageSlots) continue;
        shown.push_back({p, book.Page(p), PagePlace(book, p, p == spread ? THalf::Left : THalf::Right, W, H, fit)});
    }
    return shown;
}

}  // namespace folivo
