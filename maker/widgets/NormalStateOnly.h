#pragma once

// A dialog that must not be minimised or maximised. It asks the window
// manager for a frame without those buttons, but some managers (openbox
// among them) draw them on every frame; so a minimise or maximise that
// arrives anyway is undone at once, with the owner window brought back,
// which a manager hides together with its modal dialog.

#include <QObject>
#include <QWidget>

namespace zelkit {

class TNormalStateOnly : public QObject {
public:
    // Watches dialog for as long as it lives.
    explicit TNormalStateOnly(QWidget& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& FDialog;
};

}  // namespace zelkit
