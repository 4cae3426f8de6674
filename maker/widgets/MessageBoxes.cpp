#include "maker/widgets/MessageBoxes.h"

#include <QAbstractButton>

namespace zelkit {

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const TMessageRequest& request) {
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    for (const auto& [button, text] : request.buttonTexts)
        if (QAbstractButton* shown = box.button(button)) shown->setText(text);
    if (request.defaultButton != QMessageBox::NoButton) box.setDefaultButton(request.defaultButton);
    if (request.buttons.testFlag(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (request.buttons.testFlag(QMessageBox::No))
        box.setEscapeButton(QMessageBox::No);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace zelkit
