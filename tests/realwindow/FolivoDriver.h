#pragma once

// Folivo as a user meets it: started from a private copy of its folder,
// with its window found on the screen and its picture read back from it.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Desktop.h"
#include "ViewerDisplay.h"

namespace realwindow {

class FolivoDriver {
public:
    static constexpr const char* kTitle = "Folivo v 2.3";

    explicit FolivoDriver(Desktop& desktop) : desktop_(desktop) {}

    // Copies the program's folder (its file, plug-ins and demo books) into
    // the user's folder: into a folder of its own, or into the named one
    // that it shares with Zelkit. Returns the copy.
    std::filesystem::path CopyFolivo(const std::string& folderName = {});
    // Starts the copy (made now if it is not yet), with these arguments, and
    // waits for its window.
    void StartFolivo(const std::vector<std::string>& arguments = {});
    std::filesystem::path ProgramFolder() const { return programFolder_; }

    // The display as it is now, for a picture of the given size.
    ViewerDisplay Display(QSize picture = {640, 480});
    // The whole screen: where the window lies in full-screen mode.
    QRect WholeScreen() const { return {QPoint(0, 0), desktop_.X().ScreenSize()}; }
    // A point of the 640 × 480 picture given from its centre, on the
    // screen; and an area given so, right and bottom exclusive.
    QPoint At(int dx, int dy);
    QRect Area(int left, int top, int right, int bottom);

    // Waits until the window's client area is there and shows the title
    // screen drawn at that size; the failure as text.
    std::string WaitForTitleScreen(const QRect& client, QSize picture);
    // Presses LOAD on the title screen drawn at `picture`, types the
    // book's path into the file dialog and presses Enter; the failure as
    // text.
    std::string OpenThroughDialog(const std::filesystem::path& book, QSize picture = {640, 480});
    std::string WaitForSpread(QRgb left, QRgb right);
    // Presses Escape and waits for the program to end with status 0.
    void ExpectEscapeEndsWithStatusZero();

    WindowId Window() const { return window_; }

    // Holds a key (by its X name) down for a while, then lets it go, as a
    // hand does; the wait is xdotool's own, so a busy test process does
    // not stretch it.
    void HoldKey(const std::string& name, std::chrono::milliseconds held);

protected:
    DesktopProgram* folivo_ = nullptr;
    WindowId window_ = 0;

private:
    Desktop& desktop_;
    std::filesystem::path programFolder_;
};

}  // namespace realwindow
