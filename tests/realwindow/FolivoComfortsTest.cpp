// What every reader expects of a viewer: a book opens where it was left,
// the wheel turns a page a notch, every key press turns a page, Home and
// End go to the ends, and a book dragged from another program onto the
// window is read.

#include <chrono>
#include <thread>

#include "BookFiles.h"
#include "DragSource.h"
#include "FolivoFixture.h"

namespace realwindow {
namespace {

namespace fs = std::filesystem;

constexpr QRgb kRed = 0xD04040, kGreen = 0x40A040, kBlue = 0x4060D0, kYellow = 0xD0C040;
constexpr QRgb kMagenta = 0xC040C0, kCyan = 0x40C0C0;

class FolivoComfortsTest : public FolivoTest {
protected:
    // A right-reading book of three spreads: red and green, blue and
    // yellow, magenta and cyan.
    fs::path WriteBook() {
        const QRgb colours[] = {kRed, kGreen, kBlue, kYellow, kMagenta, kCyan};
        std::vector<std::string> lines;
        for (int i = 0; i < 6; ++i) {
            const std::string name = "P00" + std::to_string(i + 1) + ".JPG";
            User().Write("library/scans/" + name, FlatJpeg(320, 480, colours[i]));
            lines.push_back("0,0,320,480,d:\\scans\\" + name);
        }
        return User().Write("library/books/three.folvR", BookFileBytes(lines));
    }

    // Starts Folivo with the book, as a file manager does, and waits for
    // the spread it should open at.
    void StartWith(const fs::path& book, QRgb left, QRgb right, const char* which) {
        ASSERT_NO_FATAL_FAILURE(StartFolivo({book.string()}));
        ASSERT_EQ(WaitForSpread(left, right), "") << which;
        Hands().Activate(window_);
    }

    // The spread is still the one shown after a while: nothing more came
    // of the input before.
    std::string StillShows(QRgb left, QRgb right) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const std::string problems = SpreadProblems(X().Shot(), Display(), left, right);
        return problems.empty() ? problems : problems + " " + DescribeScreen();
    }

    // Rolls the wheel a notch over the middle of the picture: button 5 is
    // towards the reader, 4 away.
    void Notch(int button) { Hands().Click(Display().ToScreen(Display().Centre()), button); }
};

TEST_F(FolivoComfortsTest, ABookOpensWhereItWasLeftUntilItChanges) {
    const fs::path book = WriteBook();
    ASSERT_NO_FATAL_FAILURE(StartWith(book, kRed, kGreen, "a book never read opens at its start"));
    Hands().Key("End");
    ASSERT_EQ(WaitForSpread(kMagenta, kCyan), "") << "after End";
    ASSERT_NO_FATAL_FAILURE(ExpectEscapeEndsWithStatusZero());

    ASSERT_NO_FATAL_FAILURE(StartWith(book, kMagenta, kCyan, "after a restart, where it was left"));
    ASSERT_NO_FATAL_FAILURE(ExpectEscapeEndsWithStatusZero());

    // The same book file written again: another book to the viewer.
    const std::string bytes = User().Read(book);
    fs::remove(book);
    User().Write("library/books/three.folvR", bytes);
    fs::last_write_time(book, fs::last_write_time(book) + std::chrono::seconds(5));
    ASSERT_NO_FATAL_FAILURE(StartWith(book, kRed, kGreen, "a changed book starts over"));
    ASSERT_NO_FATAL_FAILURE(ExpectEscapeEndsWithStatusZero());
}

TEST_F(FolivoComfortsTest, AWheelNotchTurnsOnePageAndHomeAndEndGoToTheEnds) {
    ASSERT_NO_FATAL_FAILURE(StartWith(WriteBook(), kRed, kGreen, "first spread"));
    Notch(5);
    ASSERT_EQ(WaitForSpread(kBlue, kYellow), "") << "after a notch towards the reader";
    ASSERT_EQ(StillShows(kBlue, kYellow), "") << "one notch turns once";
    Notch(4);
    ASSERT_EQ(WaitForSpread(kRed, kGreen), "") << "after a notch away";
    ASSERT_EQ(StillShows(kRed, kGreen), "") << "nothing before the first spread";

    Hands().Key("End");
    ASSERT_EQ(WaitForSpread(kMagenta, kCyan), "") << "after End";
    Hands().Key("Home");
    ASSERT_EQ(WaitForSpread(kRed, kGreen), "") << "after Home";
    ExpectEscapeEndsWithStatusZero();
}

TEST_F(FolivoComfortsTest, ABookDraggedOntoTheTitleScreenIsRead) {
    const fs::path book = WriteBook();
    ASSERT_NO_FATAL_FAILURE(StartFolivo());
    ASSERT_EQ(WaitForTitleScreen(X().ClientArea(window_), {640, 480}), "");
    DragSource drag(Desk());
    ASSERT_NO_FATAL_FAILURE(drag.Start({book}, [this] { return X().ClientArea(window_); }));
    const QRect client = X().ClientArea(window_);
    drag.Drag(client.center(), [client](QPoint point) { return client.contains(point); });
    ASSERT_EQ(drag.DropAnswer(), "dropped: copy");
    ASSERT_EQ(WaitForSpread(kRed, kGreen), "") << "the dropped book";
    ExpectEscapeEndsWithStatusZero();
}

// Every press of Page Down or Page Up is a turn, however quickly they come:
// ten presses 100 ms apart, each while the turn before still runs, turn
// ten times each way. The first and the eleventh spread have colours of
// their own; all between are alike.
TEST_F(FolivoComfortsTest, TenPressesOfPageDownDuringTurnsTurnTenTimes) {
    std::vector<std::string> lines;
    for (int i = 0; i < 24; ++i) {
        const int spread = i / 2;
        const bool left = i % 2 == 0;
        const QRgb colour = spread == 0 ? (left ? kRed : kGreen)
                            : spread == 10 ? (left ? kMagenta : kCyan)
                            : spread == 11 ? 0x808080
                                           : (left ? kBlue : kYellow);
        const std::string name = "Q" + std::to_string(100 + i) + ".JPG";
        User().Write("library/scans/" + name, FlatJpeg(320, 480, colour));
        lines.push_back("0,0,320,480,d:\\scans\\" + name);
    }
    const fs::path book = User().Write("library/books/twelve.folvR", BookFileBytes(lines));
    ASSERT_NO_FATAL_FAILURE(StartWith(book, kRed, kGreen, "first spread"));
    const auto tenTimes = [this](const char* key) {
        for (int k = 0; k < 10; ++k) {
            Hands().Key(key);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    };
    tenTimes("Next");
    ASSERT_EQ(WaitForSpread(kMagenta, kCyan), "") << "after ten presses of Page Down";
    ASSERT_EQ(StillShows(kMagenta, kCyan), "") << "ten presses turn ten times, no more";
    tenTimes("Prior");
    ASSERT_EQ(WaitForSpread(kRed, kGreen), "") << "after ten presses of Page Up";
    ExpectEscapeEndsWithStatusZero();
}

}  // namespace
}  // namespace realwindow
