// What leaving a question answers: Escape and the box's close button give
// Cancel where there is one, so they never discard what Cancel keeps.

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include "maker/widgets/MessageBoxes.h"

namespace zelkit {
namespace {

enum class Leaving { Escape, CloseButton };

// Shows the box and leaves it, once it is up, as the user would.
QMessageBox::StandardButton ShowAndLeave(QMessageBox::StandardButtons buttons, Leaving how) {
    // ShowMessageBox does not return until the box is answered, so the leaving is queued
    // beforehand and runs from the box's own event loop.
    QTimer::singleShot(0, [how] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        if (how == Leaving::CloseButton) {
            box->close();
            return;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent straight to the box, so the test does not depend on which window has the keyboard
        // focus.
        QApplication::sendEvent(box, &press);
    });
    return ShowMessageBox(nullptr, {QMessageBox::Question, QStringLiteral("Zelkit"),
                                    QStringLiteral("内容が変更されています! 保存しますか？"), buttons});
}

TEST(MessageBoxes, LeavingAQuestionAnswersCancelWhereThereIsOneOtherwiseNo) {
    struct Case {
        const char* what;
        QMessageBox::StandardButtons buttons;
        Leaving how;
        QMessageBox::StandardButton answer;
    };
    // A box with Cancel answers Cancel, one with only Yes and No answers No, and a lone Ok is its
    // own answer, as there is nothing to refuse.
    const Case cases[] = {
        {"yes, no, cancel: escape", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Leaving::Escape,
         QMessageBox::Cancel},
        {"yes, no, cancel: close button", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         Leaving::CloseButton, QMessageBox::Cancel},
        {"yes, no: escape", QMessageBox::Yes | QMessageBox::No, Leaving::Escape, QMessageBox::No},
        {"yes, no: close button", QMessageBox::Yes | QMessageBox::No, Leaving::CloseButton, QMessageBox::No},
        {"ok: escape", QMessageBox::Ok, Leaving::Escape, QMessageBox::Ok},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, as all of them share one check.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShowAndLeave(c.buttons, c.how), c.answer);
    }
}

TEST(MessageBoxes, ButtonsSayWhatTheyDoAndEnterPressesTheOneOffered) {
    QStringList texts;
    // The captions are gathered while the box is up, before Return ends it. The list is captured
    // by reference and outlives the call that runs the timer.
    QTimer::singleShot(0, [&texts] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        for (const QAbstractButton* button : box->findChildren<QAbstractButton*>()) texts << button->text();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    });
    TMessageRequest request{QMessageBox::Question, QStringLiteral("確認"), QStringLiteral("どちらで作りますか？"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
    // The & marks the shortcut letter. text() returns it as well, so the checks below look for the
    // caption with it.
    request.buttonTexts = {{QMessageBox::Yes, QStringLiteral("左読み(&L)")}, {QMessageBox::No, QStringLiteral("右読み(&R)")}};
    // No is not the first button listed, so getting it back shows that Return pressed the default
    // and not merely the first.
    request.defaultButton = QMessageBox::No;
    EXPECT_EQ(ShowMessageBox(nullptr, request), QMessageBox::No);
    EXPECT_TRUE(texts.contains(QStringLiteral("左読み(&L)"))) << texts.join(u',').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("右読み(&R)"))) << texts.join(u',').toStdString();
}

}  // namespace
}  // namespace zelkit

namespace zelkit {
namespace {

// Twenty files not taken in, each with its reason, once made the box
// taller than a 768-line screen and put its button off it: the list now
// scrolls inside a box that fits.
TEST(MessageBoxes, AListTallerThanTheScreenScrollsInsideABoxThatFits) {
    std::string text = "次のファイルは追加しませんでした。\n";
    // Each file adds two lines, its path and its reason. Forty files, the heading and the blank
    // line after it make 82 lines.
    for (int i = 0; i < 40; ++i) text += "\n/home/user/scans/p" + std::to_string(i) + ".jpg\n　画像として読めません";
    // MakeMessageBox hands the box over without running it, so it can be shown and measured here
    // with no answer queued.
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(
        nullptr, {QMessageBox::Warning, QStringLiteral("エラ－"), QString::fromStdString(text), QMessageBox::Ok});
    box->show();
    QApplication::processEvents();
    // The available area leaves out panels and taskbars, which would otherwise cover the bottom of
    // the box.
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_LE(box->frameGeometry().height(), screen.height());
    const auto* area = box->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr) << "the text does not scroll";
    // A maximum above zero means the text is taller than the part in view, so there is something
    // to scroll.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    // isVisible() tells that the button is shown, not that it lies on the screen; the height check
    // above covers that.
    EXPECT_TRUE(box->button(QMessageBox::Ok)->isVisible());

    // A single line gets no scroll area, so short messages keep the plain box.
    const std::unique_ptr<QMessageBox> shortBox = MakeMessageBox(
        nullptr, {QMessageBox::Warning, QStringLiteral("エラ－"), QStringLiteral("一行だけ"), QMessageBox::Ok});
    EXPECT_EQ(shortBox->findChild<QScrollArea*>(), nullptr);
}

}  // namespace
}  // namespace zelkit
