// The backend on Qt's offscreen platform: what the window shows after a
// present, and input events reaching the screens' handler.

#include "viewer/platform/qt/QtPlatform.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace folivo {
namespace {

// One handler call as a value that compares whole. For Wheel, detail is the number of notches, and
// for Drop the number of paths. Members that a call doesn't use stay 0, which the expected lists
// rely on.
struct Call {
    enum Kind { KeyDown, MouseDown, MouseUp, MouseMove, Close, Wheel, Drop } kind;
    int detail = 0;  // key or button
    int x = 0;
    int y = 0;
    friend bool operator==(const Call&, const Call&) = default;
};

// Keeps the calls in the order they arrive, so that comparing the whole list also shows that no
// further call came through.
class RecordingInput final : public InputHandler {
public:
    void KeyDown(Key key) override { calls.push_back({Call::KeyDown, static_cast<int>(key)}); }
    void MouseDown(MouseButton button, int x, int y) override {
        calls.push_back({Call::MouseDown, static_cast<int>(button), x, y});
    }
    void MouseUp(MouseButton button, int x, int y) override {
        calls.push_back({Call::MouseUp, static_cast<int>(button), x, y});
    }
    void MouseMove(int x, int y) override { calls.push_back({Call::MouseMove, 0, x, y}); }
    void CloseRequested() override { calls.push_back({Call::Close}); }
    void WheelTurned(int notches) override { calls.push_back({Call::Wheel, notches}); }
    void FilesDropped(const std::vector<std::string>& hostPaths) override {
        calls.push_back({Call::Drop, static_cast<int>(hostPaths.size())});
        // Kept apart because a Call has room for the count alone; a later drop replaces the list.
        dropped = hostPaths;
    }

    std::vector<Call> calls;
    std::vector<std::string> dropped;
};

// Ends the process from within a key press, so that ProcessEnded starts inside event handling and
// not in the test body. The platform is held by reference and has to outlive this handler.
class EndingInput final : public InputHandler {
public:
    explicit EndingInput(Platform& platform) : platform_(platform) {}
    void KeyDown(Key) override { platform_.EndProcess(3); }
    void MouseDown(MouseButton, int, int) override {}
    void MouseUp(MouseButton, int, int) override {}
    void MouseMove(int, int) override {}
    void CloseRequested() override {}

private:
    Platform& platform_;
};

// Colour by quadrant, with one odd pixel to catch an off-by-one.
Surface QuadrantFrame(int width, int height) {
    Surface frame(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // For 640 by 480 the right half starts at x = 320 and the bottom half at y = 240. The
            // quarters are red and green above, blue and white below.
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            frame.Row(y)[x] = bottom ? (right ? 0xFFFFFFFFu : 0xFF0000FFu) : (right ? 0xFF00FF00u : 0xFFFF0000u);
        }
    }
    // Needs a frame of at least 21 by 11 pixels.
    frame.Row(10)[20] = 0xFF123456u;
    return frame;
}

// grab() has the widget paint itself, so the result includes the black bars, which Frame() doesn't
// hold. In RGB32, pixel() gives opaque values that compare with plain constants.
QImage WhatTheWindowShows(QWidget& window) { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// postEvent takes ownership of the event, which therefore has to come from new. Delivery waits
// until events are processed, so a test can queue several and have them handled in one batch.
void PostKey(QWidget& window, QEvent::Type type, int key, bool autoRepeat = false) {
    QCoreApplication::postEvent(&window, new QKeyEvent(type, key, Qt::NoModifier, QString(), autoRepeat));
}

void PostMouse(QWidget& window, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    // Qt reports the buttons that are down after the event, so a release lists none, while a press
    // lists its own.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QCoreApplication::postEvent(&window,
                                new QMouseEvent(type, at, window.mapToGlobal(at), button, held, Qt::NoModifier));
}

class QtPlatformTest : public testing::Test {
protected:
    // With a rate of 0 presents aren't paced, so the tests on this fixture don't wait between
    // frames.
    QtPlatformTest() : platform(0) { platform.SetInputHandler(&input); }

    QtPlatform platform;
    RecordingInput input;
};

TEST_F(QtPlatformTest, WindowIsACaptionedWindowOfTheBufferSizeThatCanGrow) {
    // The values are whether to go full screen, then the width and height of the buffer.
    platform.SetDisplay({false, 640, 480});
    platform.ProcessMessages();
    const QWidget& window = platform.Window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_EQ(window.size(), QSize(640, 480));
    // The smallest size is half the buffer each way, and QWIDGETSIZE_MAX is Qt's value for a
    // widget without an upper limit.
    EXPECT_EQ(window.minimumSize(), QSize(320, 240));
    EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(window.windowTitle(), QString("Folivo v 2.3"));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
}

// A grown window keeps the buffer's 4:3 picture whole, letterboxed in black,
// and a point of the picture reaches the screens as the buffer pixel under
// it, at every size.
TEST_F(QtPlatformTest, AResizedWindowLetterboxesThePictureAndMapsThePointerBack) {
    // The smaller ratio sets the scale. For 1000 by 600 it is 600 / 480 = 1.25, so the picture is
    // 800 wide with 100 on each side. For 700 by 700 it is 700 / 640, so the height is 525, and of
    // the 175 rows left 87 go above and 88 below. The odd column of 641 ends up on the right.
    const struct {
        QSize window;
        DisplayArea picture;
    } cases[] = {
        {{1280, 960}, {0, 0, 1280, 960}},
        {{1000, 600}, {100, 0, 800, 600}},
        {{700, 700}, {0, 87, 700, 525}},
        {{641, 480}, {0, 0, 640, 480}},
    };
    platform.SetDisplay({false, 640, 480});
    platform.ProcessMessages();
    QWidget& window = platform.Window();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.width());
        window.resize(c.window);
        platform.ProcessMessages();
        // The expected pictures hold only for this exact size, so the test stops if the window got
        // another.
        ASSERT_EQ(window.size(), c.window);
        EXPECT_EQ(platform.Window().FrameArea(), c.picture);
        platform.Present(QuadrantFrame(640, 480), {0, 0, 640, 480});
        const QImage shown = WhatTheWindowShows(window);
        const DisplayArea& a = c.picture;
        EXPECT_EQ(shown.pixel(a.x + 1, a.y + 1), 0xFFFF0000u);
        EXPECT_EQ(shown.pixel(a.x + a.width - 2, a.y + a.height - 2), 0xFFFFFFFFu);
        // Looked at only where there is a bar, since at a.x = 0 the pixel before the picture would
        // lie outside the image.
        if (a.x > 0) EXPECT_EQ(shown.pixel(a.x - 1, a.y + 1), 0xFF000000u);
        if (a.y > 0) EXPECT_EQ(shown.pixel(a.x + 1, a.y - 1), 0xFF000000u);
        if (a.y + a.height < c.window.height()) EXPECT_EQ(shown.pixel(a.x + 1, a.y + a.height), 0xFF000000u);

        // Drops any calls made so far, so that the count below is of the three moves alone.
        input.calls.clear();
        // The picture's first pixel, its last, a point on the bar before it.
        const QPointF points[] = {QPointF(a.x + 0.5, a.y + 0.5), QPointF(a.x + a.width - 0.5, a.y + a.height - 0.5),
                                  QPointF(a.x - 0.5, a.y - 0.5)};
        // The half-pixel offsets put the points in the middle of screen pixels, clear of the edges
        // between them.
        for (const QPointF& at : points) PostMouse(window, QEvent::MouseMove, at, Qt::NoButton);
        platform.ProcessMessages();
        ASSERT_EQ(input.calls.size(), 3u);
        EXPECT_EQ(input.calls[0], (Call{Call::MouseMove, 0, 0, 0}));
        EXPECT_EQ(input.calls[1], (Call{Call::MouseMove, 0, 639, 479}));
        // One negative coordinate is enough to put the point off the picture.
        EXPECT_TRUE(input.calls[2].x < 0 || input.calls[2].y < 0);
    }
}

// The window is shown at the place it was given, maximised if it was, and
// says where it stands; full screen has no window place.
TEST_F(QtPlatformTest, TheWindowTakesThePlaceItIsGivenAndReportsIt) {
    // The place has to be given before SetDisplay shows the window. Its values are left, top,
    // width, height and whether it is maximised.
    platform.PlaceWindow({30, 40, 800, 600, false});
    platform.SetDisplay({false, 640, 480});
    platform.ProcessMessages();
    EXPECT_EQ(platform.Window().geometry(), QRect(30, 40, 800, 600));
    EXPECT_EQ(platform.WindowPlacement(), (WindowPlace{30, 40, 800, 600, false}));
    // The window keeps its own 800 by 600 although the buffer is 640 by 480; both are 4:3, so no
    // bars are needed.
    EXPECT_EQ(platform.Window().FrameArea(), (DisplayArea{0, 0, 800, 600}));
    platform.SetDisplay({true, 1024, 768});
    platform.ProcessMessages();
    EXPECT_EQ(platform.WindowPlacement(), std::nullopt);
    // A place far off every screen comes back onto one.
    platform.PlaceWindow({-90000, -90000, 700, 500, false});
    platform.SetDisplay({false, 640, 480});
    platform.ProcessMessages();
    // Where exactly the window comes back isn't fixed, so the test asks only that it overlaps the
    // usable part of the screen and has kept its size.
    const QRect room = platform.Window().screen()->availableGeometry();
    EXPECT_TRUE(room.intersects(platform.Window().geometry()));
    EXPECT_EQ(platform.Window().size(), QSize(700, 500));
}

TEST_F(QtPlatformTest, WindowShowsThePresentedFrameOneToOne) {
    platform.SetDisplay({false, 640, 480});
    platform.ProcessMessages();
    const Surface frame = QuadrantFrame(640, 480);
    // The rectangle, given as left, top, right, bottom, is the whole frame and the window is just
    // as large, so each buffer pixel has a window pixel of its own.
    platform.Present(frame, {0, 0, 640, 480});

    const QImage shown = WhatTheWindowShows(platform.Window());
    ASSERT_EQ(shown.size(), QSize(640, 480));
    EXPECT_EQ(shown.pixel(0, 0), 0xFFFF0000u);
    // A picture shifted by a single column would put the odd pixel in the wrong place. The checks
    // at 319, 239 and 320, 240 do the same where the quarters meet.
    EXPECT_EQ(shown.pixel(20, 10), 0xFF123456u);
    EXPECT_EQ(shown.pixel(21, 10), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(639, 0), 0xFF00FF00u);
    EXPECT_EQ(shown.pixel(0, 479), 0xFF0000FFu);
    EXPECT_EQ(shown.pixel(639, 479), 0xFFFFFFFFu);
    EXPECT_EQ(shown.pixel(319, 239), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(320, 240), 0xFFFFFFFFu);
}

TEST_F(QtPlatformTest, PresentShowsOnlyTheSourceRectangle) {
    platform.SetDisplay({false, 640, 480});
    platform.ProcessMessages();
    const Surface frame = QuadrantFrame(640, 480);
    // The bottom-right quarter, doubled to fill the window.
    platform.Present(frame, {320, 240, 640, 480});
    const QImage shown = WhatTheWindowShows(platform.Window());
    // The source is the white quarter alone. Had the whole frame been shown, this corner would be
    // red.
    EXPECT_EQ(shown.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(shown.pixel(639, 479), 0xFFFFFFFFu);
}

TEST_F(QtPlatformTest, KeysReachTheHandlerAndAreHeldUntilReleased) {
    platform.SetDisplay({false, 640, 480});
    PostKey(platform.Window(), QEvent::KeyPress, Qt::Key_Left);
    PostKey(platform.Window(), QEvent::KeyPress, Qt::Key_Return);
    // Q has no Key of its own, yet its press isn't dropped: it arrives as Key::Other.
    PostKey(platform.Window(), QEvent::KeyPress, Qt::Key_Q);
    platform.ProcessMessages();
    EXPECT_EQ(input.calls, (std::vector<Call>{{Call::KeyDown, static_cast<int>(Key::Left)},
                                              {Call::KeyDown, static_cast<int>(Key::Enter)},
                                              {Call::KeyDown, static_cast<int>(Key::Other)}}));
    EXPECT_TRUE(platform.IsKeyDown(Key::Left));
    EXPECT_TRUE(platform.IsKeyDown(Key::Enter));
    EXPECT_FALSE(platform.IsKeyDown(Key::Right));

    // The press came in an earlier batch, so this release takes effect at once. Enter has had no
    // release and stays held.
    PostKey(platform.Window(), QEvent::KeyRelease, Qt::Key_Left);
    platform.ProcessMessages();
    EXPECT_FALSE(platform.IsKeyDown(Key::Left));
    EXPECT_TRUE(platform.IsKeyDown(Key::Enter));
}

// A held key's repeats would each queue a turn behind a key long let go.
TEST_F(QtPlatformTest, AutoRepeatsAreNoPressesAndTheirReleasesDoNotLetGo) {
    platform.SetDisplay({false, 640, 480});
    PostKey(platform.Window(), QEvent::KeyPress, Qt::Key_Down);
    // A key held down repeats as pairs of release and press, both flagged. If the release counted,
    // the key would seem let go; if the press counted, there would be a second KeyDown.
    PostKey(platform.Window(), QEvent::KeyRelease, Qt::Key_Down, true);
    PostKey(platform.Window(), QEvent::KeyPress, Qt::Key_Down, true);
    platform.ProcessMessages();
    EXPECT_EQ(input.calls, (std::vector<Call>{{Call::KeyDown, static_cast<int>(Key::Down)}}));
    EXPECT_TRUE(platform.IsKeyDown(Key::Down));
}

TEST_F(QtPlatformTest, LosingTheFocusLetsGoOfEveryKey) {
    platform.SetDisplay({false, 640, 480});
    PostKey(platform.Window(), QEvent::KeyPress, Qt::Key_Space);
    platform.ProcessMessages();
    ASSERT_TRUE(platform.IsKeyDown(Key::Space));
    // Once the focus is elsewhere, the key's own release won't come to this window, and without
    // this rule the key would stay held.
    QCoreApplication::postEvent(&platform.Window(), new QFocusEvent(QEvent::FocusOut, Qt::ActiveWindowFocusReason));
    platform.ProcessMessages();
    EXPECT_FALSE(platform.IsKeyDown(Key::Space));
}

TEST_F(QtPlatformTest, MouseEventsReachTheHandlerInBufferPixels) {
    platform.SetDisplay({false, 640, 480});
    PostMouse(platform.Window(), QEvent::MouseMove, QPointF(5, 6), Qt::NoButton);
    PostMouse(platform.Window(), QEvent::MouseButtonPress, QPointF(100, 50), Qt::LeftButton);
    // The press is handled in a batch of its own; a release in the same batch would be held back
    // until the next one.
    platform.ProcessMessages();
    // Fractions are cut, not rounded: 101.7 becomes 101.
    PostMouse(platform.Window(), QEvent::MouseButtonRelease, QPointF(101.7, 50.2), Qt::LeftButton);
    // Qt reports the second press of a double click as an event type of its own. It has to count
    // as a MouseDown, or the second of two quick clicks would be lost.
    PostMouse(platform.Window(), QEvent::MouseButtonDblClick, QPointF(100, 50), Qt::RightButton);
    // The back button maps to no MouseButton, so the expected list has no call for it.
    PostMouse(platform.Window(), QEvent::MouseButtonPress, QPointF(100, 50), Qt::BackButton);
    platform.ProcessMessages();
    EXPECT_EQ(input.calls, (std::vector<Call>{{Call::MouseMove, 0, 5, 6},
                                              {Call::MouseDown, static_cast<int>(MouseButton::Left), 100, 50},
                                              {Call::MouseUp, static_cast<int>(MouseButton::Left), 101, 50},
                                              {Call::MouseDown, static_cast<int>(MouseButton::Right), 100, 50}}));
}

TEST_F(QtPlatformTest, WheelNotchesAndDroppedFilesReachTheHandler) {
    platform.SetDisplay({false, 640, 480});
    QWidget& window = platform.Window();
    const auto wheel = [&](int delta) {
        // The second QPoint is the angle delta, in eighths of a degree; the first, for pixel
        // deltas, is left empty.
        QCoreApplication::postEvent(&window, new QWheelEvent(QPointF(10, 10), window.mapToGlobal(QPointF(10, 10)),
                                                             QPoint(), QPoint(0, delta), Qt::NoButton,
                                                             Qt::NoModifier, Qt::NoScrollPhase, false));
    };
    wheel(-120);
    // The two halves make one notch between them. The first makes no call at all, so four events
    // give three Wheel calls.
    wheel(60);
    wheel(60);
    wheel(240);
    // The drag and drop events only point to this object, so it has to live until ProcessMessages
    // has delivered both.
    QMimeData files;
    // Only local files are passed on, in their order. The https entry is left out, which is why
    // the Drop call counts 2.
    files.setUrls({QUrl::fromLocalFile("/books/一.folvL"), QUrl("https://example.com/b.folvR"),
                   QUrl::fromLocalFile("/books/g.GPA")});
    // A drop comes after the drag entered the window, as from any drag.
    QCoreApplication::postEvent(
        &window, new QDragEnterEvent(QPoint(20, 20), Qt::CopyAction, &files, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        &window, new QDropEvent(QPointF(20, 20), Qt::CopyAction, &files, Qt::NoButton, Qt::NoModifier));
    platform.ProcessMessages();
    EXPECT_EQ(input.calls, (std::vector<Call>{{Call::Wheel, 1}, {Call::Wheel, -1}, {Call::Wheel, -2}, {Call::Drop, 2}}));
    EXPECT_EQ(input.dropped, (std::vector<std::string>{"/books/一.folvL", "/books/g.GPA"}));
}

// The screens poll what is held once a frame: a click or a key tap whose
// press and release arrive together must still be seen by one frame.
TEST_F(QtPlatformTest, AQuickClickOrTapIsLetGoOnlyAtTheNextBatch) {
    platform.SetDisplay({false, 640, 480});
    PostMouse(platform.Window(), QEvent::MouseButtonPress, QPointF(10, 20), Qt::LeftButton);
    PostMouse(platform.Window(), QEvent::MouseButtonRelease, QPointF(10, 20), Qt::LeftButton);
    PostKey(platform.Window(), QEvent::KeyPress, Qt::Key_Right);
    PostKey(platform.Window(), QEvent::KeyRelease, Qt::Key_Right);
    platform.ProcessMessages();
    // There is no MouseUp yet: it is held back, just as the key still reads as down after its
    // release.
    EXPECT_EQ(input.calls, (std::vector<Call>{{Call::MouseDown, static_cast<int>(MouseButton::Left), 10, 20},
                                              {Call::KeyDown, static_cast<int>(Key::Right)}}));
    EXPECT_TRUE(platform.IsKeyDown(Key::Right));

    // Nothing new was posted. Starting another batch is what delivers the MouseUp and lets go of
    // the key.
    platform.ProcessMessages();
    EXPECT_EQ(input.calls.back(), (Call{Call::MouseUp, static_cast<int>(MouseButton::Left), 10, 20}));
    EXPECT_FALSE(platform.IsKeyDown(Key::Right));
}

TEST_F(QtPlatformTest, FullScreenLetterboxesAndMapsThePointerBack) {
    platform.SetDisplay({true, 1024, 768});
    platform.ProcessMessages();
    QWidget& window = platform.Window();
    ASSERT_TRUE(window.isFullScreen());
    // The size of the offscreen screen isn't assumed; the expected area is worked out from what
    // the window really got.
    const QSize screen = window.size();
    const DisplayArea area = platform.Window().FrameArea();
    EXPECT_EQ(area, FitKeepingAspect(1024, 768, screen.width(), screen.height()));

    platform.Present(QuadrantFrame(1024, 768), {0, 0, 1024, 768});
    // Frame() is the picture already scaled to the area, without the bars, so it needn't have the
    // buffer's 1024 by 768.
    EXPECT_EQ(platform.Window().Frame().size(), QSize(area.width, area.height));
    const QImage shown = WhatTheWindowShows(window);
    // Blue and green would change places if rows and columns were swapped, while red and white
    // would stay where they are.
    EXPECT_EQ(shown.pixel(area.x + 2, area.y + area.height - 3), 0xFF0000FFu);
    EXPECT_EQ(shown.pixel(area.x + area.width - 3, area.y + 2), 0xFF00FF00u);

    PostMouse(window, QEvent::MouseMove, QPointF(screen.width() / 2.0, screen.height() / 2.0), Qt::NoButton);
    platform.ProcessMessages();
    ASSERT_EQ(input.calls.size(), 1u);
    // The middle of the screen is buffer pixel 512, 384. One pixel of tolerance covers the
    // rounding of the scale.
    EXPECT_NEAR(input.calls[0].x, 512, 1);
    EXPECT_NEAR(input.calls[0].y, 384, 1);
}

TEST_F(QtPlatformTest, SwitchesBetweenWindowAndFullScreenRepeatedly) {
    // The second round starts from what the first left behind, so a size or state that full screen
    // doesn't give back shows up.
    for (int round = 0; round < 2; ++round) {
        platform.HideDisplay();
        platform.SetDisplay({true, 800, 600});
        platform.ProcessMessages();
        EXPECT_TRUE(platform.Window().isFullScreen());
        platform.HideDisplay();
        platform.SetDisplay({false, 640, 480});
        platform.ProcessMessages();
        EXPECT_FALSE(platform.Window().isFullScreen());
        EXPECT_EQ(platform.Window().size(), QSize(640, 480));
        EXPECT_EQ(platform.Window().FrameArea(), (DisplayArea{0, 0, 640, 480}));
    }
}

TEST_F(QtPlatformTest, CloseButtonAsksTheHandlerAndKeepsTheWindow) {
    platform.SetDisplay({false, 640, 480});
    QCoreApplication::postEvent(&platform.Window(), new QCloseEvent);
    platform.ProcessMessages();
    EXPECT_EQ(input.calls, (std::vector<Call>{{Call::Close}}));
    EXPECT_TRUE(platform.Window().isVisible());
}

TEST_F(QtPlatformTest, EndProcessThrowsTheStatus) {
    try {
        platform.EndProcess(7);
        // Reached only if EndProcess returns; it has to leave by throwing ProcessEnded with the
        // status.
        FAIL() << "EndProcess returned";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.status, 7);
    }
}

TEST_F(QtPlatformTest, EndProcessInAHandlerComesOutOfProcessMessages) {
    // Qt doesn't support exceptions passing through its event delivery, so one raised in a handler
    // needs care to reach the caller of ProcessMessages. The handler is local to this test, so the
    // fixture's own is put back before the end.
    EndingInput ending(platform);
    platform.SetInputHandler(&ending);
    platform.SetDisplay({false, 640, 480});
    PostKey(platform.Window(), QEvent::KeyPress, Qt::Key_Escape);
    try {
        platform.ProcessMessages();
        FAIL() << "ProcessMessages returned";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.status, 3);
    }
    // Nothing is left pending for the next screen.
    platform.SetInputHandler(&input);
    // If the ending were still remembered, this call would throw again.
    EXPECT_NO_THROW(platform.ProcessMessages());
}

TEST_F(QtPlatformTest, ClientOriginIsTheWindowsTopLeftOnTheScreen) {
    platform.SetDisplay({false, 640, 480});
    platform.ProcessMessages();
    // Start values that give it away if ClientOrigin sets nothing.
    int x = -1;
    int y = -1;
    platform.ClientOrigin(x, y);
    const QPoint origin = platform.Window().mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(QPoint(x, y), origin);
}

TEST_F(QtPlatformTest, CursorShapes) {
    // Works without SetDisplay, since the window object exists before it is first shown.
    platform.SetCursor(CursorShape::HandPoint);
    EXPECT_EQ(platform.Window().cursor().shape(), Qt::PointingHandCursor);
    platform.SetCursor(CursorShape::Default);
    EXPECT_EQ(platform.Window().cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace folivo

namespace folivo {
namespace {

// A single colour, so that one pixel is enough to tell which frame is on show.
Surface Plain(std::uint32_t pixel) {
    Surface frame(64, 48);
    frame.Fill(pixel);
    return frame;
}

// Reads the picture the window holds, without painting it. The alpha byte is set so that the value
// compares with the opaque constants.
std::uint32_t Shown(QtPlatform& platform) { return platform.Window().Frame().pixel(5, 5) | 0xFF000000u; }

// Unpaced presents (a load's previews) that come within one refresh are
// coalesced: the first goes, the later ones wait and the last of them is
// shown once a refresh is due, or when presents are paced again.
TEST(QtPlatformPresents, UnpacedFramesWithinARefreshWaitAndTheLastIsShown) {
    QtPlatform platform(2);  // a refresh every 500 ms
    platform.SetDisplay({false, 64, 48});
    platform.SetPacedPresents(false);
    const Surface first = Plain(0xFF112233u), second = Plain(0xFF445566u), third = Plain(0xFF778899u);
    platform.Present(first, {0, 0, 64, 48});
    EXPECT_EQ(Shown(platform), 0xFF112233u);
    platform.Present(second, {0, 0, 64, 48});
    // Takes the place of second, which is still waiting and so isn't shown in this round.
    platform.Present(third, {0, 0, 64, 48});
    platform.ProcessMessages();
    // Holds while the steps since the first Present take less than the 500 ms refresh, hence the
    // very low rate.
    EXPECT_EQ(Shown(platform), 0xFF112233u) << "shown before the refresh";
    // Goes 20 ms beyond the refresh. The waiting frame is then due, and the ProcessMessages that
    // follows is what shows it.
    std::this_thread::sleep_for(std::chrono::milliseconds(520));
    platform.ProcessMessages();
    EXPECT_EQ(Shown(platform), 0xFF778899u) << "the last preview is not shown at the refresh";

    // Showing third began a new refresh, so this frame has to wait as well. Turning pacing on then
    // brings it out with no ProcessMessages in between.
    platform.Present(second, {0, 0, 64, 48});
    EXPECT_EQ(Shown(platform), 0xFF778899u);
    platform.SetPacedPresents(true);
    EXPECT_EQ(Shown(platform), 0xFF445566u) << "the last preview of a load is never lost";
}

// After a paced frame, ProcessMessages waits out the frame's interval awake
// to input: without input it returns at the next slot; a key ends the wait
// at once, and the frame that answers it goes without waiting.
TEST(QtPlatformPresents, AKeyEndsTheWaitBetweenPacedFramesAndIsAnsweredAtOnce) {
    using Clock = std::chrono::steady_clock;
    QtPlatform platform(4);  // 250 ms a frame
    RecordingInput input;
    platform.SetInputHandler(&input);
    platform.SetDisplay({false, 64, 48});
    const Surface frame = Plain(0xFF112233u);
    platform.Present(frame, {0, 0, 64, 48});
    Clock::time_point start = Clock::now();
    platform.ProcessMessages();
    // The interval counts from the frame, and the clock was read slightly later, so the limit is
    // below the full 250 ms.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(200)) << "no wait for the next frame";

    platform.Present(frame, {0, 0, 64, 48});
    start = Clock::now();
    // Already in the queue when ProcessMessages begins, so it ends the wait for the slot of the
    // frame just presented.
    PostKey(platform.Window(), QEvent::KeyPress, Qt::Key_Right);
    platform.ProcessMessages();
    ASSERT_EQ(input.calls.size(), 1u);
    EXPECT_TRUE(platform.IsKeyDown(Key::Right));
    // Without the key this frame would have to wait until about 250 ms after the last one. The
    // limit of 150 ms stays clear of that and still leaves room for a slow machine.
    platform.Present(frame, {0, 0, 64, 48});
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(150)) << "the answer waited for its slot";
}

// A screen with nothing to draw anew waits in WaitForEvents until the time
// it gives, a key, the window resized, or a wake-up from another thread; a
// wake-up that came before the wait keeps it from waiting at all.
TEST(QtPlatformWaits, AWaitEndsAtItsTimeAtInputAtAResizeAndAtAWakeUp) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    QtPlatform platform(60);
    RecordingInput input;
    platform.SetInputHandler(&input);
    platform.SetDisplay({false, 64, 48});
    const Surface frame = Plain(0xFF112233u);
    platform.Present(frame, {0, 0, 64, 48});
    // What showing the window brought is handled first.
    for (int i = 0; i < 5; ++i) platform.ProcessMessages();

    Clock::time_point start = Clock::now();
    // The argument is a point in time on the platform's tick count and not a length, hence the
    // sum.
    platform.WaitForEvents(platform.TickCount() + 300);
    EXPECT_GE(Clock::now() - start, milliseconds(280)) << "the wait ended before its time";
    // This limit is wide on purpose: it only has to tell a wait that ended from one that went on,
    // even on a busy machine.
    EXPECT_LT(Clock::now() - start, milliseconds(3000));

    // Sets off the given trigger and then waits with no end time, so only an event can end the
    // wait. It sets the outer start, which lets the test check the elapsed time again afterwards.
    const auto endsWhen = [&](const char* what, std::function<void()> from) {
        SCOPED_TRACE(what);
        // Read before the trigger, so that an event arriving before the wait begins counts as new
        // too.
        const std::uint64_t seen = platform.EventsSeen();
        start = Clock::now();
        from();
        platform.WaitForEvents(std::nullopt);
        EXPECT_LT(Clock::now() - start, milliseconds(3000)) << "the wait went on";
        EXPECT_GT(platform.EventsSeen(), seen);
    };
    // Outlives the lambdas that start it. It has to be joined before it is assigned again or
    // destroyed, as std::thread otherwise terminates the program.
    std::thread later;
    endsWhen("a key", [&] {
        later = std::thread([&] {
            // The delay lets the main thread enter the wait first, so the key has to end a wait
            // already under way.
            std::this_thread::sleep_for(milliseconds(100));
            // postEvent may be called from another thread; the handler still runs in the window's
            // own thread.
            PostKey(platform.Window(), QEvent::KeyPress, Qt::Key_Right);
        });
    });
    later.join();
    EXPECT_TRUE(platform.IsKeyDown(Key::Right));
    ASSERT_FALSE(input.calls.empty());
    EXPECT_EQ(input.calls.back().kind, Call::KeyDown);

    endsWhen("a wake-up from another thread", [&] {
        later = std::thread([&] {
            std::this_thread::sleep_for(milliseconds(100));
            platform.WakeUp();
        });
    });
    later.join();

    endsWhen("a wake-up before the wait", [&] { platform.WakeUp(); });
    // Much stricter than the limit in endsWhen, since here there should be no wait at all.
    EXPECT_LT(Clock::now() - start, milliseconds(100)) << "a wake-up already given was waited for";

    endsWhen("the window resized", [&] {
        // A timer and not a thread, because widgets may be used only from the GUI thread. It fires
        // while the wait is running.
        QTimer::singleShot(100, &platform.Window(), [&] { platform.Window().resize(100, 80); });
    });
}

}  // namespace
}  // namespace folivo
