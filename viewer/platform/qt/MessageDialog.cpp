/*
 * Shows a modal Qt message box and gives its outcome in the viewer's terms. ShowMessageDialog
 * picks the buttons and icon through the lookup functions, blocks in exec until the box closes,
 * then translates the clicked button with AnswerFor. EscapeButtonFor serves twice, as the box's
 * escape button and as the fallback answer, so both ways of dismissing agree.
 */
#include "viewer/platform/qt/MessageDialog.h"

namespace folivo {

QMessageBox::StandardButtons StandardButtonsFor(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return QMessageBox::Ok;
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumerators; the box still gets a button to close it.
    return QMessageBox::Ok;
}

QMessageBox::StandardButton EscapeButtonFor(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return QMessageBox::Ok;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel:
            return QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon QtIconFor(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return QMessageBox::NoIcon;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MessageAnswer AnswerFor(QMessageBox::StandardButton button, MessageButtons buttons) {
    switch (button) {
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        default:
            // Anything else counts as a dismissal: YesNo gives No, for example. The recursion ends
            // after one step, because EscapeButtonFor returns only Ok, Cancel or No, which have
            // cases above.
            return AnswerFor(EscapeButtonFor(buttons), buttons);
    }
}

MessageAnswer ShowMessageDialog(QWidget* parent, const std::string& text, const std::string& caption, MessageIcon icon,
                                MessageButtons buttons) {
    QMessageBox box(QtIconFor(icon), QString::fromUtf8(caption), QString::fromUtf8(text), StandardButtonsFor(buttons),
                    parent);
    box.setEscapeButton(EscapeButtonFor(buttons));
    box.exec();
    // standardButton gives NoButton when no standard button was clicked, which AnswerFor turns
    // into the escape answer.
    return AnswerFor(box.standardButton(box.clickedButton()), buttons);
}

}  // namespace folivo
