/*
 * Runs a handler inside a catch-all and turns whatever it throws into one critical box shown
 * through the asker, with the exception's own text on a second line when there is any.
 */
#include "maker/widgets/HandlerGuard.h"

#include <exception>

namespace zelkit {

namespace {

void ShowHandlerError(QWidget* parent, const TAsker& asker, const QString& cause) noexcept {
    QString text = QStringLiteral("この操作を完了できませんでした。");
    if (!cause.isEmpty()) text += QLatin1Char('\n') + cause;
    // An exception from the asker would otherwise leave a noexcept function and end the program.
    try {
        asker(parent, {QMessageBox::Critical, QStringLiteral("Zelkit"), text, QMessageBox::Ok});
    } catch (...) {
        // The box itself failed; the program still goes on.
    }
}

}  // namespace

void RunHandler(QWidget* parent, const TAsker& asker, const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowHandlerError(parent, asker, QString::fromUtf8(error.what()));
    } catch (...) {
        ShowHandlerError(parent, asker, QString());
    }
}

}  // namespace zelkit
