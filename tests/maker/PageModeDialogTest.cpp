// The page-mode dialog: its two answers and its fixed height.

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "maker/form/Form3.h"

namespace zelkit {
namespace {

// Drives the page-mode dialog through its handlers, its real buttons, resizes and key events, with
// no event loop running. PageMode starts at 0 and becomes 1, 2 or 3 by the button chosen, which
// also hides the dialog and leaves its result Accepted. Since an answer hides the form, a test
// shows it again before the next one.
TEST(PageModeDialog, EachButtonSetsThePageModeAndCloses) {
    const std::vector<std::pair<void (TForm3::*)(), int>> buttons = {
        {&TForm3::Button1Click, 1}, {&TForm3::Button2Click, 2}, {&TForm3::Button3Click, 3}};
    TForm3 form3;
    EXPECT_EQ(form3.PageMode, 0);
    for (const auto& [click, mode] : buttons) {
        form3.show();
        (form3.*click)();
        EXPECT_EQ(form3.PageMode, mode);
        EXPECT_FALSE(form3.isVisible());
        EXPECT_EQ(form3.result(), QDialog::Accepted);
    }
}

TEST(PageModeDialog, TheButtonsAnswerAsTheUserClicksThem) {
    TForm3 form3;
    form3.show();
    form3.Button2->click();
    EXPECT_EQ(form3.PageMode, 2);
    form3.show();
    form3.Button1->click();
    EXPECT_EQ(form3.PageMode, 1);
}

TEST(PageModeDialog, KeepsItsOuterHeightWhileTheWidthFollows) {
    TForm3 form3;
    form3.show();
    EXPECT_EQ(form3.frameGeometry().height(), 371);
    // The sizes ask for a height above the fixed one, below it and equal to it. resize() takes the
    // size without the window frame, while 371 includes it, so even the last size holds only if
    // the form corrects the height itself.
    for (const QSize size : {QSize(500, 600), QSize(320, 200), QSize(400, 371)}) {
        form3.resize(size);
        EXPECT_EQ(form3.frameGeometry().height(), 371);
        EXPECT_EQ(form3.width(), size.width());
        EXPECT_EQ(form3.ListBox1->geometry(), QRect(0, 0, size.width(), 248));
        // QRect::bottom() is top plus height minus 1, so the last row inside the form is height()
        // - 1.
        EXPECT_EQ(form3.StatusBar1->geometry().bottom(), form3.height() - 1);
    }
}

TEST(PageModeDialog, IsLaidOutAsDesignedAndStaysOnTop) {
    TForm3 form3;
    EXPECT_EQ(form3.windowTitle(), QStringLiteral("取り込み設定"));
    EXPECT_EQ(form3.Button1->text(), QStringLiteral("1ぺ－ジで表示"));
    EXPECT_EQ(form3.Button2->text(), QStringLiteral("2ぺ－ジで表示"));
    EXPECT_EQ(form3.Button1->geometry(), QRect(16, 288, 129, 25));
    EXPECT_EQ(form3.Button2->geometry(), QRect(160, 288, 137, 25));
    // "自動" comes first, above the two, and Enter chooses it.
    EXPECT_EQ(form3.Button3->text(), QStringLiteral("自動"));
    EXPECT_EQ(form3.Button3->geometry(), QRect(16, 256, 281, 25));
    EXPECT_TRUE(form3.Button3->isDefault());
    EXPECT_TRUE(form3.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(form3.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST(PageModeDialog, EscapeAndCloseLeaveItOpenWithItsMode) {
    TForm3 form3;
    // A mode other than the initial 0 is set first; otherwise a close that reset it would go
    // unnoticed.
    form3.Button2Click();
    form3.show();
    form3.close();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&form3, &escape);
    EXPECT_TRUE(form3.isVisible());
    EXPECT_EQ(form3.PageMode, 2);
}

}  // namespace
}  // namespace zelkit
