// Qt's own texts come in Japanese once the programs' start-up has asked
// for them: the buttons of a message box and the titles of the dialogs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "qtshared/JapaneseQtTexts.h"

namespace folivo {
namespace {

TEST(JapaneseQtTexts, MessageBoxButtonsAndDialogTitlesAreJapanese) {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm")))
        GTEST_SKIP() << "Qt's Japanese translations are not installed (qt6-translations-l10n)";
    ASSERT_TRUE(UseJapaneseQtTexts(*QCoreApplication::instance()));

    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), QStringLiteral("保存しますか？"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    struct Case {
        QMessageBox::StandardButton button;
        const char* text;
    };
    // The keys of the English texts still answer them.
    for (const Case& c : {Case{QMessageBox::Yes, "はい(&Y)"}, Case{QMessageBox::No, "いいえ(&N)"},
                          Case{QMessageBox::Cancel, "キャンセル"}, Case{QMessageBox::Ok, "OK"}}) {
        ASSERT_NE(box.button(c.button), nullptr);
        EXPECT_EQ(box.button(c.button)->text().toStdString(), c.text);
    }

    QFileDialog open;
    open.setAcceptMode(QFileDialog::AcceptOpen);
    EXPECT_EQ(open.windowTitle().toStdString(), "開く");
    QFileDialog save;
    save.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(save.windowTitle().toStdString(), "名前を付けて保存");
    QFontDialog font;
    EXPECT_EQ(font.windowTitle().toStdString(), "フォントの選択");
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
}

}  // namespace
}  // namespace folivo
