/*
 * Maps pixels of the viewer's picture to the screen and judges screenshots by that mapping.
 * PictureArea fits the picture into the client rectangle, both ToScreen forms scale by that area,
 * and the checks state their points in picture pixels and pass them through ToScreen before
 * looking at the shot. All of it is computed afresh from client and picture, so both must be
 * filled in first, and picture must not be zero in either direction.
 */
#include "ViewerDisplay.h"

#include <vector>

#include "ScreenChecks.h"

namespace realwindow {

namespace {

// The title page is 320 × 480, drawn with its corner at the centre less
// (160, 240); points of it are given in its own pixels.
QPoint OnTitlePage(const ViewerDisplay& display, int x, int y) { return display.Centre() + QPoint(-160 + x, -240 + y); }

constexpr int kColourTolerance = 24;

}  // namespace

// Compares the two aspect ratios by cross multiplication in 64 bits, so nothing is rounded before
// the choice. A 640 × 480 picture in a 1280 × 1024 client gives 614400 against 655360, so the
// width limits: it is shown at 1280 × 960, with 32 rows left above and below.
QRect ViewerDisplay::PictureArea() const {
    const long long widthByHeight = static_cast<long long>(client.width()) * picture.height();
    const long long heightByWidth = static_cast<long long>(client.height()) * picture.width();
    QSize shown;
    if (widthByHeight <= heightByWidth) {
        shown = {client.width(), static_cast<int>(widthByHeight / picture.width())};
    } else {
        shown = {static_cast<int>(heightByWidth / picture.height()), client.height()};
    }
    return {client.x() + (client.width() - shown.width()) / 2, client.y() + (client.height() - shown.height()) / 2,
            shown.width(), shown.height()};
}

QPoint ViewerDisplay::ToScreen(QPoint p) const {
    const QRect area = PictureArea();
    // The added half aims at the pixel's middle: at twice the size, picture column 2 covers
    // columns 4 and 5 of the area, and 2.5 * 1280 / 640 gives 5.
    return {area.x() + static_cast<int>((p.x() + 0.5) * area.width() / picture.width()),
            area.y() + static_cast<int>((p.y() + 0.5) * area.height() / picture.height())};
}

QRect ViewerDisplay::ToScreen(const QRect& r) const {
    const QRect area = PictureArea();
    const auto x = [&](int px) { return area.x() + px * area.width() / picture.width(); };
    const auto y = [&](int py) { return area.y() + py * area.height() / picture.height(); };
    // QRect's right and bottom are inclusive, so the far edge is the start of the next pixel, less
    // one. At twice the size columns 0 to 1 become 0 to 3, and neighbouring areas neither overlap
    // nor leave a gap.
    return QRect(QPoint(x(r.left()), y(r.top())), QPoint(x(r.right() + 1) - 1, y(r.bottom() + 1) - 1));
}

QPoint CaptionPoint(const ViewerDisplay& display, TitleCaption caption) {
    // The middle of each caption's hotspot, from the centre.
    QPoint offset;
    switch (caption) {
        case TitleCaption::Window640:
            offset = {-112, -58};
            break;
        case TitleCaption::Full800:
            offset = {-18, -59};
            break;
        case TitleCaption::Full1024:
            offset = {76, -58};
            break;
        case TitleCaption::Load:
            offset = {-40, 215};
            break;
        case TitleCaption::Exit:
            offset = {10, 215};
            break;
    }
    return display.ToScreen(display.Centre() + offset);
}

std::string TitleScreenProblems(const QImage& shot, const ViewerDisplay& display) {
    const QPoint c = display.Centre();
    const std::vector<Probe> probes = {
        {display.ToScreen(c + QPoint(-250, 0)), qRgb(0, 0, 0), "black left of the title page"},
        {display.ToScreen(c + QPoint(250, 0)), qRgb(0, 0, 0), "black right of the title page"},
        {display.ToScreen(OnTitlePage(display, 20, 300)), qRgb(255, 255, 255), "the title page's ground"},
        {display.ToScreen(OnTitlePage(display, 150, 300)), qRgb(255, 255, 255), "the title page's ground"},
        {display.ToScreen(OnTitlePage(display, 305, 300)), qRgb(255, 255, 255), "the strip right of the rule"},
        {display.ToScreen(OnTitlePage(display, 287, 300)), qRgb(0, 0, 0), "the double rule"},
        {display.ToScreen(OnTitlePage(display, 100, 45)), qRgb(0, 0, 0), "the rule above the logo"},
    };
    if (std::string problem = CheckProbes(shot, probes, 60); !problem.empty()) return problem;
    // The LOAD and EXIT captions: black letters on the page.
    const QRect load = display.ToScreen(QRect(OnTitlePage(display, 98, 448), QSize(44, 15)));
    const QRect exit = display.ToScreen(QRect(OnTitlePage(display, 151, 448), QSize(38, 15)));
    // Red counts too, since a caption highlighted under the pointer would otherwise seem to be
    // missing.
    if (CountPixels(shot, load, [](QRgb p) { return IsDark(p) || IsRed(p); }) < 30) return "no LOAD caption";
    if (CountPixels(shot, exit, [](QRgb p) { return IsDark(p) || IsRed(p); }) < 30) return "no EXIT caption";
    return {};
}

int LoadHighlightPixels(const QImage& shot, const ViewerDisplay& display) {
    const QPoint c = display.Centre();
    // Two inclusive corners make 49 × 20 picture pixels, two or three more on each side than the
    // LOAD area in TitleScreenProblems.
    return CountPixels(shot, display.ToScreen(QRect(c + QPoint(-65, 206), c + QPoint(-17, 225))), IsRed);
}

std::string SpreadProblems(const QImage& shot, const ViewerDisplay& display, QRgb left, QRgb right) {
    // The probes keep two pixels off the edges and the spine: at 640 wide the left page ends at
    // column 319 and is probed at 317, the right one starts at 320 and is probed at 322.
    const int w = display.picture.width(), h = display.picture.height();
    // Near the outer edges too: the leaf of a turn covers those last.
    const std::vector<Probe> probes = {
        {display.ToScreen({2, 2}), left, "left page, top outer corner"},
        {display.ToScreen({2, h - 3}), left, "left page, bottom outer corner"},
        {display.ToScreen({w / 4, h / 2}), left, "left page, middle"},
        {display.ToScreen({w / 2 - 3, h / 3}), left, "left page at the spine"},
        {display.ToScreen({w - 3, 2}), right, "right page, top outer corner"},
        {display.ToScreen({w - 3, h - 3}), right, "right page, bottom outer corner"},
        {display.ToScreen({w * 3 / 4, h / 2}), right, "right page, middle"},
        {display.ToScreen({w / 2 + 2, h / 3}), right, "right page at the spine"},
    };
    return CheckProbes(shot, probes, kColourTolerance);
}

}  // namespace realwindow
