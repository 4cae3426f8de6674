// The start menu's three choices and its pictures.

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>

#include "MakerFixture.h"
#include "MenuPictures.h"

namespace zelkit::testing {
namespace {

// One menu picture's handler with what it must leave in the main window. The handler is a pointer
// to member, so a single loop can call each choice on form2.
struct Choice {
    void (TForm2::*click)();
    int bookKind;
    const char* statusText;
};

const std::vector<Choice> kChoices = {
    {&TForm2::Image1Click, 1, "左読み(*.folvL)を作成します　画像ファイルをドラッグしてください！"},
    {&TForm2::Image2Click, 2, "右読み(*.folvR)を作成します　画像ファイルをドラッグしてください！"},
    {&TForm2::Image3Click, 3, "グル－プ(*.gpa)を作成します　*.folvR or *.folvL or *.gpa をドラッグしてください！"},
};

using StartMenu = MakerFixture;

TEST_F(StartMenu, APictureSetsTheKindTheStatusAndTheFileNameAndCloses) {
    for (const Choice& choice : kChoices) {
        // Hidden first, since a window already on show would pass the isVisible() check below
        // whatever the click did.
        form1.hide();
        // A name and a row from an earlier list go in first, so the checks below show that the
        // click replaces the name with "0" yet keeps the row.
        form1.Entries.SetFileName("e:\\old.folvL");
        AddRows({"0,0,8,8,e:\\kept.jpg"});
        form2.show();
        (form2.*choice.click)();
        EXPECT_EQ(form1.BookKind(), choice.bookKind);
        EXPECT_EQ(form1.BookKind(), choice.bookKind);
        EXPECT_EQ(form1.StatusBar1->SimpleText(), QString::fromUtf8(choice.statusText));
        EXPECT_EQ(form1.Entries.FileName(), "0");
        EXPECT_FALSE(form2.isVisible());
        EXPECT_EQ(form2.result(), QDialog::Accepted);
        EXPECT_TRUE(form1.isVisible());
        EXPECT_EQ(form1.Entries.Count(), 1);
        // The forms live through the whole loop; without this the next pass would count two rows
        // instead of one.
        form1.Entries.Clear();
    }
}

// A QDialog by default closes on Escape and on close(), so the form has to refuse both. BookKind()
// staying 0 shows that neither counted as a choice.
TEST_F(StartMenu, OnlyAPictureClosesIt) {
    form2.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&form2, &escape);
    EXPECT_TRUE(form2.isVisible());
    form2.close();
    EXPECT_TRUE(form2.isVisible());
    EXPECT_EQ(form1.BookKind(), 0);
    form2.Image2Click();
    EXPECT_FALSE(form2.isVisible());
}

TEST_F(StartMenu, IsLaidOutAsDesigned) {
    EXPECT_EQ(form2.windowTitle(), QStringLiteral("Zelkit"));
    EXPECT_EQ(form2.size(), QSize(500, 192));
    EXPECT_FALSE(form2.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(form2.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form2.Label1->text(), QStringLiteral("Menu"));
    EXPECT_EQ(form2.Label1->geometry(), QRect(224, 0, 97, 39));
    EXPECT_TRUE(form2.Label1->font().bold());
    EXPECT_TRUE(form2.Label1->font().italic());
    const std::vector<std::pair<TClickableImage*, QRect>> pictures = {
        {form2.Image1, {24, 48, 145, 126}}, {form2.Image2, {192, 48, 145, 126}}, {form2.Image3, {360, 48, 116, 130}}};
    for (const auto& [picture, bounds] : pictures) {
        EXPECT_EQ(picture->geometry(), bounds);
        // Equal sizes mean the picture needs no stretching to fill its place.
        EXPECT_EQ(picture->pixmap().size(), bounds.size());
        EXPECT_EQ(picture->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST_F(StartMenu, ACommittedPictureIsWhatTheGeneratorPaints) {
    const std::vector<std::pair<QString, QImage>> pictures = {
        {QStringLiteral(":/menu/LeftReading.png"), menupictures::PaintLeftReading()},
        {QStringLiteral(":/menu/RightReading.png"), menupictures::PaintRightReading()},
        {QStringLiteral(":/menu/Group.png"), menupictures::PaintGroup()},
    };
    for (const auto& [resource, painted] : pictures) {
        const QImage committed(resource);
        // A resource that cannot be loaded gives a null image; stopping here names it before the
        // comparison.
        ASSERT_FALSE(committed.isNull()) << resource.toStdString();
        // QImage's == also compares formats, and the PNG loader picks its own, so the loaded
        // picture is brought to RGB32 first.
        EXPECT_EQ(committed.convertToFormat(QImage::Format_RGB32), painted) << resource.toStdString();
    }
}

}  // namespace
}  // namespace zelkit::testing
