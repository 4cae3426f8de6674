// Books opened through the real file dialog from a library behind drive D,
// read both ways with the keys and with presses on each half.

#include "BookFiles.h"
#include "FolivoFixture.h"

namespace realwindow {
namespace {

namespace fs = std::filesystem;

// Flat page colours, far apart from each other and from black and white.
constexpr QRgb kRed = 0xD04040, kGreen = 0x40A040, kBlue = 0x4060D0, kYellow = 0xD0C040;
constexpr QRgb kMagenta = 0xC040C0, kCyan = 0x40C0C0, kOrange = 0xE08030, kViolet = 0x8060C0;

// Presses in the middle of each half of the 640 × 480 picture.
constexpr QPoint kLeftHalf{160, 240}, kRightHalf{480, 240};

class FolivoReadingTest : public FolivoTest {
protected:
    // A right-reading book: a page, a two-page spread, a page. Its pages
    // lie in a folder whose name has a second byte equal to "\" in code
    // page 932 (表), stored upper-case while the book names them
    // lower-case.
    fs::path WriteRightReadingBook() {
        User().Write("library/漫画/右開き表/P001.JPG", FlatJpeg(320, 480, kRed));
        User().Write("library/漫画/右開き表/P002.PNG", SpreadPng(640, 480, kGreen, kBlue));
        User().Write("library/漫画/右開き表/P003.JPG", FlatJpeg(320, 480, kYellow));
        return User().Write("library/books/right.folvR", BookFileBytes({
                                                             "0,0,320,480,d:\\漫画\\右開き表\\p001.jpg",
                                                             "320,0,640,480,d:\\漫画\\右開き表\\p002.png",
                                                             "0,0,320,480,d:\\漫画\\右開き表\\p003.jpg",
                                                         }));
    }

    // A left-reading book of four pages (ソ also ends in "\").
    fs::path WriteLeftReadingBook() {
        User().Write("library/漫画/左開きソ/P001.JPG", FlatJpeg(320, 480, kMagenta));
        User().Write("library/漫画/左開きソ/P002.PNG", FlatPng(320, 480, kCyan));
        User().Write("library/漫画/左開きソ/P003.JPG", FlatJpeg(320, 480, kOrange));
        User().Write("library/漫画/左開きソ/P004.PNG", FlatPng(320, 480, kViolet));
        return User().Write("library/books/left.folvL", BookFileBytes({
                                                            "0,0,320,480,d:\\漫画\\左開きソ\\p001.jpg",
                                                            "0,0,320,480,d:\\漫画\\左開きソ\\p002.png",
                                                            "0,0,320,480,d:\\漫画\\左開きソ\\p003.jpg",
                                                            "0,0,320,480,d:\\漫画\\左開きソ\\p004.png",
                                                        }));
    }

    void OpenBook(const fs::path& book) {
        ASSERT_NO_FATAL_FAILURE(StartFolivo());
        ASSERT_EQ(WaitForTitleScreen(X().ClientArea(window_), {640, 480}), "");
        ASSERT_EQ(OpenThroughDialog(book), "");
        // The keys go to the window with the focus.
        Hands().Activate(window_);
    }

    void Press(QPoint picturePoint) { Hands().Click(Display().ToScreen(picturePoint)); }

    // Which way is forward in a book, and what the first two spreads show.
    struct Reading {
        const char* forwardKey;
        const char* backKey;
        QPoint forwardHalf, backHalf;
        QRgb firstLeft, firstRight, nextLeft, nextRight;
    };

    // Turns forward and back by the keys, then by presses, each time once
    // the turn before has ended.
    void TurnForwardAndBack(const Reading& book) {
        ASSERT_EQ(WaitForSpread(book.firstLeft, book.firstRight), "") << "first spread";
        const auto turn = [&](bool byKey, bool forward) {
            if (byKey) {
                Hands().Key(forward ? book.forwardKey : book.backKey);
            } else {
                Press(forward ? book.forwardHalf : book.backHalf);
            }
            return forward ? WaitForSpread(book.nextLeft, book.nextRight)
                           : WaitForSpread(book.firstLeft, book.firstRight);
        };
        ASSERT_EQ(turn(true, true), "") << "after the " << book.forwardKey << " key";
        ASSERT_EQ(turn(true, false), "") << "after the " << book.backKey << " key";
        ASSERT_EQ(turn(false, true), "") << "after a press on the forward half";
        ASSERT_EQ(turn(false, false), "") << "after a press on the other half";
    }
};

TEST_F(FolivoReadingTest, RightReadingBookTurnsForwardToTheRightAndBackToTheLeft) {
    ASSERT_NO_FATAL_FAILURE(OpenBook(WriteRightReadingBook()));
    // The spread's halves fall into two facing pairs.
    ASSERT_NO_FATAL_FAILURE(TurnForwardAndBack({"Right", "Left", kRightHalf, kLeftHalf, kRed, kGreen, kBlue, kYellow}));
    // Escape ends the program while a book is open, too.
    ExpectEscapeEndsWithStatusZero();
}

TEST_F(FolivoReadingTest, LeftReadingBookTurnsForwardToTheLeftAndBackToTheRight) {
    ASSERT_NO_FATAL_FAILURE(OpenBook(WriteLeftReadingBook()));
    // Each pair's first page stands on the right, the second on the left.
    ASSERT_NO_FATAL_FAILURE(
        TurnForwardAndBack({"Left", "Right", kLeftHalf, kRightHalf, kCyan, kMagenta, kViolet, kOrange}));
}

}  // namespace
}  // namespace realwindow
