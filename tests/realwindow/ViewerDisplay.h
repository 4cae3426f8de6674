#pragma once

// Where Folivo's picture lies on the screen, and what its title screen and
// a spread of pages look like there. The viewer draws a picture of 640 ×
// 480, 800 × 600 or 1024 × 768 pixels and shows it in its window, or over
// the whole screen, as large as it fits without distortion, centred.

#include <string>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace realwindow {

struct ViewerDisplay {
    QRect client;   // the window's client area on the screen
    QSize picture;  // the size the viewer draws at

    QRect PictureArea() const;
    // The screen point at the middle of a pixel of the picture.
    QPoint ToScreen(QPoint picturePoint) const;
    QRect ToScreen(const QRect& pictureArea) const;
    QPoint Centre() const { return {picture.width() / 2, picture.height() / 2}; }
};

// The title screen's captions, and a point inside each that a user clicks.
enum class TitleCaption { Window640, Full800, Full1024, Load, Exit };
QPoint CaptionPoint(const ViewerDisplay& display, TitleCaption caption);

// Empty when the title page is shown where it belongs: black around it,
// its white ground, its rules and its captions.
std::string TitleScreenProblems(const QImage& shot, const ViewerDisplay& display);
// Red pixels of the highlighted LOAD caption (none while the pointer is
// elsewhere).
int LoadHighlightPixels(const QImage& shot, const ViewerDisplay& display);

// Empty when the left half shows one colour and the right half another,
// edge to edge (pages as large as their halves).
std::string SpreadProblems(const QImage& shot, const ViewerDisplay& display, QRgb left, QRgb right);

}  // namespace realwindow
