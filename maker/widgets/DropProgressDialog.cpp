/*
 * Turns a stream of done and total counts into a cancellable dialog, built by the first call that
 * gets past both time checks. Each call's result tells the caller whether to go on reading.
 */
#include "maker/widgets/DropProgressDialog.h"

#include <QCoreApplication>

namespace zelkit {

TDropProgressDialog::TDropProgressDialog(QWidget& owner) : FOwner(owner) { FSinceStart.start(); }

TDropProgressDialog::~TDropProgressDialog() = default;

bool TDropProgressDialog::Advance(int done, int total) {
    const qint64 now = FSinceStart.elapsed();
    // With the last refresh at 600 ms, a call at 620 returns early, unless done has reached total:
    // the final count is not held back by the interval.
    if (now < kShownAfterMs || (now - FLastRefresh < kRefreshMs && done < total))
        return !FDialog || !FDialog->wasCanceled();
    FLastRefresh = now;
    if (!FDialog) {
        FDialog = std::make_unique<QProgressDialog>(&FOwner);
        FDialog->setWindowTitle(QStringLiteral("取り込み中"));
        FDialog->setCancelButtonText(QStringLiteral("中止"));
        FDialog->setWindowModality(Qt::WindowModal);
        FDialog->setMinimumDuration(0);
        FDialog->setAutoClose(false);
        FDialog->setAutoReset(false);
        FDialog->show();
    }
    FDialog->setMaximum(total);
    FDialog->setValue(done);
    FDialog->setLabelText(QStringLiteral("ファイルを読んでいます... %1 / %2").arg(done).arg(total));
    QCoreApplication::processEvents();
    return !FDialog->wasCanceled();
}

}  // namespace zelkit
