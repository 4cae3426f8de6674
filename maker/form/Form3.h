#pragma once

// The page-mode dialog, shown while images are dropped: is each image one
// page or a two-page spread, or should each picture's shape decide ("自動",
// the first choice and the one Enter gives)? Its answer, the page mode
// (TPageMode), decides the form of the entry lines written for the images.

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

namespace zelkit {

class TForm3 : public QDialog {
public:
    explicit TForm3(QWidget* parent = nullptr);

    // 0 until first answered, then 1 one page per image, 2 one spread per
    // image, 3 a spread for a picture wider than tall; kept across drops.
    int PageMode = 0;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void FormShow();
    void FormResize();

    // The full names of the dropped images.
    QListWidget* ListBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    // "自動".
    QPushButton* Button3;
    QStatusBar* StatusBar1;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The window manager's frame, which the outer height counts, is known
    // only once the window is up; its first activation comes after that.
    void changeEvent(QEvent* event) override;
    // Only the two buttons answer the dialog.
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}
};

}  // namespace zelkit
