#pragma once

// A drop's progress in a dialog of its own, shown once the drop has run
// half a second: how many files are read of how many, and a button that
// stops it. Quicker drops show nothing. The dialog is modal to the window,
// so while it is up the window takes no other command; the events it lets
// through are the dialog's own, at most every few hundredths of a second,
// so a drop of thousands of small files is not slowed by them.

#include <memory>

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QWidget>

#include "maker/model/DropProgress.h"

namespace zelkit {

class TDropProgressDialog : public TDropProgress {
public:
    explicit TDropProgressDialog(QWidget& owner);
    ~TDropProgressDialog() override;

    bool Advance(int done, int total) override;

    static constexpr int kShownAfterMs = 500;
    static constexpr int kRefreshMs = 30;

private:
    QWidget& FOwner;
    QElapsedTimer FSinceStart;
    qint64 FLastRefresh = -kRefreshMs;
    std::unique_ptr<QProgressDialog> FDialog;
};

}  // namespace zelkit
