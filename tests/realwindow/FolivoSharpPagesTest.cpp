// Pages on a large screen are drawn at the screen's own pixels: a scanned
// text page shown in 1024 × 768 full screen on a 1920 × 1080 screen, and in
// the window at sizes from 640 × 480 to 1280 × 960, is compared with the
// scan area-averaged straight to the size it is shown at.

#include <QImage>

#include "AreaReference.h"
#include "BookFiles.h"
#include "FolivoFixture.h"
#include "ScreenChecks.h"
#include "TestImages.h"

namespace realwindow {
namespace {

namespace fs = std::filesystem;

constexpr QSize kWideScreen{1920, 1080};
constexpr int kPageWidth = 1200, kPageHeight = 1800;
// A page shrunk to the screen from the scan itself comes within this of
// the ideal; the frame blown up from the load's small page scored 24 dB.
constexpr double kSharpDb = 36;

class FolivoOnAWideScreenTest : public FolivoTest {
protected:
    static void SetUpTestSuite() { StartSession(kWideScreen); }

    // A right-reading book of one spread of two scanned text pages; the
    // scans as the test decodes them, to make the ideal pages from.
    fs::path WriteTextBook() {
        std::vector<std::string> lines;
        for (int i = 0; i < 2; ++i) {
            const std::string name = "T00" + std::to_string(i + 1) + ".JPG";
            const std::string jpeg = folivo::testing::MakeScannedPageJpeg(kPageWidth, kPageHeight, 11 + i);
            scans_[i] = QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()), static_cast<int>(jpeg.size()))
                            .convertToFormat(QImage::Format_RGB32);
            User().Write("library/text/" + name, jpeg);
            lines.push_back("0,0," + std::to_string(kPageWidth) + "," + std::to_string(kPageHeight) + ",d:\\text\\" +
                            name);
        }
        return User().Write("library/books/text.folvR", BookFileBytes(lines));
    }

    // Where a half of the picture lies on the screen: the screen pixels
    // whose centres it covers.
    static QRect HalfOnScreen(const ViewerDisplay& display, int half) {
        const QRect area = display.PictureArea();
        const int w = display.picture.width(), h = display.picture.height();
        const auto along = [](int at, int shown, int drawn) { return (at * shown + drawn / 2) / drawn; };
        const int left = along(half * w / 2, area.width(), w), right = along((half + 1) * w / 2, area.width(), w);
        return QRect(area.x() + left, area.y(), right - left, along(h, area.height(), h));
    }

    // Empty when both pages of the spread come within kSharpDb of the
    // ideal; else how far each is.
    std::string PagesProblems(const QImage& shot, const ViewerDisplay& display) {
        std::string problems;
        for (int half = 0; half < 2; ++half) {
            const QRect at = HalfOnScreen(display, half);
            const QImage& scan = scans_[half];
            const std::vector<std::uint32_t> ideal = folivo::testing::AreaAveraged(
                {reinterpret_cast<const std::uint32_t*>(scan.constBits()), scan.width(), scan.height(),
                 scan.bytesPerLine() / 4},
                at.width(), at.height());
            const double db = folivo::testing::Psnr(
                {reinterpret_cast<const std::uint32_t*>(shot.constScanLine(at.y())) + at.x(), at.width(), at.height(),
                 shot.bytesPerLine() / 4},
                {ideal.data(), at.width(), at.height(), at.width()});
            if (db < kSharpDb)
                problems += std::string(half == 0 ? "the left" : "the right") + " page shown " +
                            std::to_string(at.width()) + " x " + std::to_string(at.height()) + " at " +
                            Text(at.topLeft()) + " is " + std::to_string(db) + " dB from the ideal page; ";
        }
        return problems;
    }

    std::string WaitForSharpPages(QSize picture) {
        return WaitForScreen([&](const QImage& shot) { return PagesProblems(shot, Display(picture)); });
    }

    QImage scans_[2];
};

TEST_F(FolivoOnAWideScreenTest, PagesInFullScreen1024AreDrawnAtTheScreensPixels) {
    const fs::path book = WriteTextBook();
    ASSERT_NO_FATAL_FAILURE(StartFolivo());
    ASSERT_EQ(WaitForTitleScreen(X().ClientArea(window_), {640, 480}), "");
    Hands().Click(CaptionPoint(Display(), TitleCaption::Full1024));
    ASSERT_EQ(WaitForTitleScreen(WholeScreen(), {1024, 768}), "") << "full screen 1024 x 768";
    ASSERT_EQ(OpenThroughDialog(book, {1024, 768}), "");
    Hands().Activate(window_);
    // Each half is 720 x 1080 on this screen, made from the 1200 x 1800 scan.
    EXPECT_EQ(WaitForSharpPages({1024, 768}), "");
    ExpectEscapeEndsWithStatusZero();
}

// A table of window sizes: those that happen to decode at a scale of the
// decoder's own and those between its scales alike, and the 640 × 480 the
// window opens at. Each is waited for in turn in one run.
TEST_F(FolivoOnAWideScreenTest, PagesAtEveryWindowSizeComeWithin36DbOfTheScan) {
    ASSERT_NO_FATAL_FAILURE(StartFolivo({WriteTextBook().string()}));
    const QRect small = X().ClientArea(window_);
    ASSERT_EQ(small.size(), QSize(640, 480)) << "the window starts at 640 x 480";
    const QSize sizes[] = {{640, 480}, {800, 600}, {960, 720}, {1001, 703}, {1120, 840}, {1280, 960}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(Text(size));
        if (X().ClientArea(window_).size() != size) Hands().ResizeWindow(window_, size);
        // The window keeps its layout: the picture as large as it fits.
        ASSERT_EQ(WaitForScreen([&](const QImage&) {
                      const QRect now = X().ClientArea(window_);
                      return now.size() == size ? std::string() : "the client area is " + Text(now.size());
                  }),
                  "");
        EXPECT_EQ(WaitForSharpPages({640, 480}), "");
    }
    ExpectEscapeEndsWithStatusZero();
}

}  // namespace
}  // namespace realwindow
