// The window on a display Qt scales by 2 (QT_SCALE_FACTOR=2) whose screen is
// an odd number of device pixels tall and wide: Qt's logical sizes round
// those halves up, and the picture must still fit the screen's own pixels.
// Runs on Qt's offscreen platform with a screen of that size; this program
// has its own main, as the scale and the screen are fixed before Qt starts.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

#include "viewer/platform/qt/Letterbox.h"
#include "viewer/platform/qt/QtPlatform.h"

namespace folivo {
namespace {

constexpr int kScreenWidth = 1921, kScreenHeight = 1081;

struct RecordingInput final : InputHandler {
    void KeyDown(Key) override {}
    void MouseDown(MouseButton, int, int) override {}
    void MouseUp(MouseButton, int, int) override {}
    void MouseMove(int x, int y) override { moves.push_back({x, y}); }
    void WheelTurned(int) override {}
    void FilesDropped(const std::vector<std::string>&) override {}
    void CloseRequested() override {}
    std::vector<BufferPoint> moves;
};

// Blue with a red last row: the row that a picture one device pixel too
// tall pushes off the screen.
Surface RedLastRow(int width, int height) {
    Surface frame(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) frame.Row(y)[x] = y == height - 1 ? 0xFFFF0000u : 0xFF0000FFu;
    return frame;
}

struct Buffer {
    int width, height;
};
void PrintTo(const Buffer& buffer, std::ostream* out) { *out << buffer.width << " x " << buffer.height; }

class ScaledDisplayTest : public testing::TestWithParam<Buffer> {};

TEST_P(ScaledDisplayTest, FullScreenPictureFitsTheScreensOwnPixels) {
    const Buffer buffer = GetParam();
    QtPlatform platform(0);
    RecordingInput input;
    platform.SetInputHandler(&input);
    platform.SetDisplay({true, buffer.width, buffer.height});
    platform.ProcessMessages();
    FolivoWindow& window = platform.Window();
    ASSERT_TRUE(window.isFullScreen());
    ASSERT_EQ(window.devicePixelRatioF(), 2.0) << "Qt did not take QT_SCALE_FACTOR=2";
    ASSERT_EQ(window.size(), QSize((kScreenWidth + 1) / 2, (kScreenHeight + 1) / 2))
        << "Qt no longer rounds an odd screen's halves up; this case shows nothing then";

    const DisplayArea area = window.FrameArea();
    EXPECT_EQ(area, FitKeepingAspect(buffer.width, buffer.height, kScreenWidth, kScreenHeight))
        << "picture at " << area.x << "," << area.y << " of " << area.width << " x " << area.height << " on a "
        << kScreenWidth << " x " << kScreenHeight << " screen";

    // The buffer's last row reaches the screen's last row.
    platform.Present(RedLastRow(buffer.width, buffer.height), {0, 0, buffer.width, buffer.height});
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int middle = kScreenWidth / 2;
    EXPECT_EQ(shown.pixel(middle, kScreenHeight - 1), 0xFFFF0000u) << "the screen's last row is not the picture's";
    EXPECT_EQ(shown.pixel(middle, kScreenHeight - 4), 0xFF0000FFu);

    // And the pointer on that row is on the buffer's last row.
    const QPointF lastRow(middle / 2.0, (kScreenHeight - 0.5) / 2.0);
    QCoreApplication::postEvent(&window, new QMouseEvent(QEvent::MouseMove, lastRow, window.mapToGlobal(lastRow),
                                                         Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    platform.ProcessMessages();
    ASSERT_EQ(input.moves.size(), 1u);
    EXPECT_EQ(input.moves[0].y, buffer.height - 1);
}

INSTANTIATE_TEST_SUITE_P(Buffers, ScaledDisplayTest, testing::Values(Buffer{640, 480}, Buffer{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace folivo

int main(int argc, char** argv) {
    // The offscreen platform's one screen, described in a file it reads.
    const std::filesystem::path screens =
        std::filesystem::temp_directory_path() / ("folivo-odd-screen-" + std::to_string(::getpid()) + ".json");
    std::ofstream(screens) << R"({"screens": [{"name": "odd", "x": 0, "y": 0, "width": )" << folivo::kScreenWidth
                           << R"(, "height": )" << folivo::kScreenHeight
                           << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.string()).c_str(), 1);
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::filesystem::remove(screens);
    return result;
}
