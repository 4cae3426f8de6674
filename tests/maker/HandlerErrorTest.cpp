// An error raised inside a handler is shown in an error box and the window
// goes on with its list, whether the handler came from a menu item or from
// a click in the list.

#include <stdexcept>

#include <QCoreApplication>
#include <QMouseEvent>

#include "MakerFixture.h"

namespace zelkit::testing {
namespace {

class HandlerError : public MakerFixture {
protected:
    // The first box the handler asks for fails, as a handler's own step
    // might; the error box that follows is recorded as usual.
    void FailFirstQuestion() {
        form1.MessageBox = [this](QWidget*, const TMessageRequest& request) {
            asked.push_back(request);
            if (asked.size() == 1) throw std::runtime_error("disk gone");
            return QMessageBox::Ok;
        };
    }

    void LeftClickRow(int row) {
        const QPoint at = form1.ListBox1->visualRect(form1.Entries.index(row)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, at, form1.ListBox1->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(form1.ListBox1->viewport(), &click);
        }
    }

    void ExpectErrorBoxAfterTheFailure() {
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1].icon, QMessageBox::Critical);
        EXPECT_EQ(asked[1].title, QStringLiteral("Zelkit"));
        EXPECT_TRUE(asked[1].text.startsWith(QStringLiteral("この操作を完了できませんでした。")))
            << asked[1].text.toStdString();
        EXPECT_TRUE(asked[1].text.contains(QStringLiteral("disk gone")));
        EXPECT_EQ(asked[1].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
};

TEST_F(HandlerError, FromAMenuItemIsShownAndTheListStays) {
    AddRows({"r0", "r1"});
    Select({0, 1});
    form1.Entries.SetModified(true);
    FailFirstQuestion();
    form1.Delete1->trigger();
    ExpectErrorBoxAfterTheFailure();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"r0", "r1"}));
    EXPECT_TRUE(form1.Entries.Modified());
}

TEST_F(HandlerError, FromAClickInTheListIsShownAndTheWindowGoesOn) {
    form1.show();
    AddRows({"0,0,8,8,e:\\scan\\gone.jpg", "r1"});
    FailFirstQuestion();
    LeftClickRow(0);
    ExpectErrorBoxAfterTheFailure();
    EXPECT_EQ(form1.ListBox1->ItemIndex(), 0);
    // The next click is handled as any other.
    LeftClickRow(0);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].text, QStringLiteral("リンク先にファイルがありません！"));
    EXPECT_EQ(Rows().size(), 2u);
}

}  // namespace
}  // namespace zelkit::testing
