#pragma once

// The simple message box of the forms. Forms ask through a replaceable
// function so that tests can answer a question without a modal wait.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QMessageBox>
#include <QString>

namespace zelkit {

struct TMessageRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Buttons that say what they do instead of Qt's own words, and the one
    // Enter presses; NoButton leaves Qt's choice.
    std::vector<std::pair<QMessageBox::StandardButton, QString>> buttonTexts = {};
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

using TAsker = std::function<QMessageBox::StandardButton(QWidget* parent, const TMessageRequest& request)>;

// The box of a request, not yet shown. Text taller than the screen allows
// scrolls inside it, so its buttons stay on the screen.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const TMessageRequest& request);

// Runs a QMessageBox modally. Escape, and the box's own close button, answer
// Cancel where there is a Cancel, otherwise No where there is a No: leaving
// a question never throws away what a Cancel would have kept.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const TMessageRequest& request);

}  // namespace zelkit
