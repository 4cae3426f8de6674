#pragma once

// Folivo as a user meets it: started from a private copy of its folder,
// with its window found on the screen and its picture read back from it.

#include <filesystem>
#include <string>

#include "RealWindowTest.h"
#include "ViewerDisplay.h"

namespace realwindow {

class FolivoTest : public RealWindowTest {
protected:
    static constexpr const char* kTitle = "Folivo v 2.3";

    // Copies the program's folder (its file, plug-ins and demo books) into
    // the case's own folder; returns the copy.
    std::filesystem::path CopyFolivo();
    // Starts the copy (made now if it is not yet) and waits for its window.
    void StartFolivo();
    std::filesystem::path ProgramFolder() const { return programFolder_; }

    // The display as it is now, for a picture of the given size.
    ViewerDisplay Display(QSize picture = {640, 480});
    // The whole screen: where the window lies in full-screen mode.
    static QRect WholeScreen() { return {0, 0, XSession::kScreenWidth, XSession::kScreenHeight}; }

    // Waits until the window's client area is there and shows the title
    // screen drawn at that size; the failure as text.
    std::string WaitForTitleScreen(const QRect& client, QSize picture);
    // Presses LOAD, types the book's path into the file dialog and
    // presses Enter; the failure as text.
    std::string OpenThroughDialog(const std::filesystem::path& book);
    std::string WaitForSpread(QRgb left, QRgb right);
    // Presses Escape and waits for the program to end with status 0.
    void ExpectEscapeEndsWithStatusZero();

    DesktopProgram* folivo_ = nullptr;
    WindowId window_ = 0;

private:
    std::filesystem::path programFolder_;
};

}  // namespace realwindow
