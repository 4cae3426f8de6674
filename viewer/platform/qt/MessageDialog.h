#pragma once

// The viewer's message boxes on a QMessageBox: which buttons, which one
// Escape presses, and the answer back in the viewer's terms.

#include <string>

#include <QMessageBox>

#include "viewer/platform/Platform.h"

namespace folivo {

QMessageBox::StandardButtons StandardButtonsFor(MessageButtons buttons);
// Escape cancels where it can, else says No, and on a lone OK means OK.
QMessageBox::StandardButton EscapeButtonFor(MessageButtons buttons);
QMessageBox::Icon QtIconFor(MessageIcon icon);
MessageAnswer AnswerFor(QMessageBox::StandardButton button, MessageButtons buttons);

// Runs the box modally over parent.
MessageAnswer ShowMessageDialog(QWidget* parent, const std::string& text, const std::string& caption, MessageIcon icon,
                                MessageButtons buttons);

}  // namespace folivo
