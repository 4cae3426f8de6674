// The reading menu opened over pages on a display larger than the back
// buffer: the pages around its panel stay at the display's own pixels,
// and the panel shows where it is.

#include <gtest/gtest.h>

#include "BookFixture.h"
#include "core/book/PageEntry.h"

namespace folivo {
namespace {

using testing::BookFixture;
using Input = HeadlessPlatform::Input;

TEST(MenuOverPages, PagesAroundTheOpenMenuStayAtTheDisplaysPixels) {
    BookFixture f(1024, 768);
    f.machine.SetDisplayPixels(1440, 1080);
    std::vector<std::string> rows;
    for (int i = 0; i < 2; ++i) {
        const std::string name = "scan" + std::to_string(i) + ".jpg";
        f.tree.File("pages/" + name, testing::MakeScannedPageJpeg(1200, 1800, 3 + i));
        rows.push_back(FormatEntryLine({0, 0, 1200, 1800, "d:\\pages\\" + name}));
    }
    f.Load(f.Book("b.folvR", rows));
    ASSERT_TRUE(f.loaded.Loaded);
    f.machine.AtFrame(3, Input::Move(100, 100));
    f.machine.AtFrame(3, Input::Down(MouseButton::Right, 100, 100));
    f.machine.AtFrame(4, Input::Up(MouseButton::Right, 100, 100));
    f.machine.AtFrame(12, Input::Press(Key::Escape));
    // The last frame presented is the menu's: Escape ends the program with
    // the menu open.
    bool menuLast = false;
    f.machine.OnPresent([&](const Surface&, int) { menuLast = !f.form.Reading().Reading; });
    EXPECT_THROW(f.Read(), ProcessEnded);
    ASSERT_TRUE(menuLast);
    // The panel from (100, 100), 203 × 184 back-buffer pixels, on the display.
    const TRect panel{100 * 1440 / 1024, 100 * 1080 / 768, 303 * 1440 / 1024, 284 * 1080 / 768};
    std::size_t piecesOverPanel = 0, pixelsAtDisplay = 0;
    for (const HeadlessPlatform::LaidOver& over : f.machine.LastPictures()) {
        const int right = over.x + over.picture.Width(), bottom = over.y + over.picture.Height();
        if (over.x < panel.Right && panel.Left < right && over.y < panel.Bottom && panel.Top < bottom)
            ++piecesOverPanel;
        pixelsAtDisplay += static_cast<std::size_t>(over.picture.Width()) * over.picture.Height();
    }
    EXPECT_EQ(piecesOverPanel, 0u);
    // Both pages, 720 × 1080 each, but for what the panel covers.
    EXPECT_GT(pixelsAtDisplay, 2u * 720 * 1080 - 300u * 270);
}

}  // namespace
}  // namespace folivo
