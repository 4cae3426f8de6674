#include "viewer/platform/qt/QtPlatform.h"

#include <chrono>
#include <utility>
#include <thread>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

#include "viewer/platform/qt/FileFilter.h"
#include "viewer/platform/qt/FontConversion.h"
#include "viewer/platform/qt/MessageDialog.h"

namespace folivo {

QtPlatform::QtPlatform(int presentsPerSecond) : window_(std::make_unique<FolivoWindow>()), pacer_(presentsPerSecond) {}

QtPlatform::~QtPlatform() = default;

void QtPlatform::SetInputHandler(InputHandler* handler) { window_->SetInputHandler(handler); }

void QtPlatform::SetDisplay(const DisplayMode& mode) {
    pending_.reset();
    if (mode.fullScreen) {
        window_->ShowFullScreen(mode.width, mode.height);
    } else {
        window_->ShowWindowed(mode.width, mode.height);
    }
}

// The viewer hides the display only to show it again in another mode right
// after; keeping the window until then saves a flash of the desktop.
void QtPlatform::HideDisplay() { pending_.reset(); }

void QtPlatform::ClientOrigin(int& x, int& y) const {
    const QPoint origin = window_->mapToGlobal(QPoint(0, 0));
    x = origin.x();
    y = origin.y();
}

void QtPlatform::Present(const Surface& backBuffer, const TRect& source) {
    const auto now = PacerClock::now();
    if (!paced_) {
        // Nothing animates: a frame that comes before the display's next
        // refresh waits for it, and a later one takes its place.
        pending_.reset();
        if (pacer_.TakeSlotIfDue(now)) {
            window_->ShowFrame(backBuffer, source);
        } else {
            pending_ = PendingFrame{&backBuffer, source};
        }
        return;
    }
    pending_.reset();
    const auto wait = pacer_.TakeSlot(now, window_->TakeInputArrived());
    if (wait > PacerClock::duration::zero()) std::this_thread::sleep_for(wait);
    window_->ShowFrame(backBuffer, source);
    waitOwed_ = true;
}

void QtPlatform::DisplayPixels(int& width, int& height) const {
    const DisplayArea area = window_->FrameArea();
    width = area.width;
    height = area.height;
}

// The pictures are the screen's until its next present, so only a paced
// frame, shown at once, may carry them.
void QtPlatform::PresentWithPictures(const Surface& backBuffer, const TRect& source,
                                     const std::vector<PictureOnDisplay>& pictures) {
    if (!paced_) {
        Present(backBuffer, source);
        return;
    }
    pending_.reset();
    const auto wait = pacer_.TakeSlot(PacerClock::now(), window_->TakeInputArrived());
    if (wait > PacerClock::duration::zero()) std::this_thread::sleep_for(wait);
    window_->ShowFrame(backBuffer, source, pictures);
    waitOwed_ = true;
}

void QtPlatform::ShowPendingFrame(bool dueOrNot) {
    if (!pending_ || !(pacer_.TakeSlotIfDue(PacerClock::now()) || dueOrNot)) return;
    const PendingFrame frame = *std::exchange(pending_, std::nullopt);
    window_->ShowFrame(*frame.backBuffer, frame.source);
}

void QtPlatform::SetPacedPresents(bool paced) {
    if (paced) ShowPendingFrame(true);
    paced_ = paced;
}

// The wait between paced frames is spent here, awake to input, instead of
// asleep in the present: a key or a press ends it, so the pass that answers
// it starts at once and its frame goes without waiting (see Present).
void QtPlatform::WaitForInputUntil(PacerClock::time_point until) {
    const auto whole = std::chrono::duration_cast<std::chrono::milliseconds>(until - PacerClock::now());
    if (whole <= std::chrono::milliseconds::zero()) return;
    bool due = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&due] { due = true; });
    // Whole milliseconds: the present sleeps the rest, exactly.
    timer.start(static_cast<int>(whole.count()));
    while (!due && !window_->InputArrived() && !window_->HandlerFailed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtPlatform::ProcessMessages() {
    window_->BeginBatch();
    QCoreApplication::processEvents();
    if (!paced_) {
        ShowPendingFrame(false);
    } else if (std::exchange(waitOwed_, false)) {
        if (const auto slot = pacer_.NextSlot()) WaitForInputUntil(*slot);
    }
    window_->RethrowHandlerException();
}

// Qt's event dispatcher sleeps in the system's wait for the window's
// events, a timer or a wake-up; nothing runs until one comes.
void QtPlatform::WaitForEvents(std::optional<std::uint32_t> untilTick) {
    if (!waitsForInput_) {
        ProcessMessages();
        return;
    }
    const std::uint64_t seen = EventsSeen();
    window_->BeginBatch();
    QCoreApplication::processEvents();
    // The frame the wait leaves on the display is the last one presented.
    ShowPendingFrame(true);
    waitOwed_ = false;
    const auto ahead = [this, untilTick] { return static_cast<std::int32_t>(*untilTick - TickCount()); };
    const bool goOn = EventsSeen() != seen || wakeUpPending_ || window_->ReleaseWaiting() ||
                      window_->HandlerFailed() || (untilTick && ahead() <= 0);
    if (!goOn) {
        bool due = false;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [&due] { due = true; });
        if (untilTick) timer.start(ahead());
        while (!due && EventsSeen() == seen && !wakeUpPending_ && !window_->HandlerFailed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    wakeUpPending_ = false;
    window_->RethrowHandlerException();
}

void QtPlatform::WakeUp() {
    ++eventsBeside_;
    wakeUpPending_ = true;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
        dispatcher->wakeUp();
}

bool QtPlatform::IsKeyDown(Key key) const { return window_->IsKeyDown(key); }

std::uint32_t QtPlatform::TickCount() const {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void QtPlatform::Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void QtPlatform::SetCursor(CursorShape shape) {
    window_->setCursor(shape == CursorShape::HandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

MessageAnswer QtPlatform::MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                     MessageButtons buttons) {
    // The box stands over the last frame presented.
    ++eventsBeside_;
    ShowPendingFrame(true);
    const MessageAnswer answer = ShowMessageDialog(window_.get(), text, caption, icon, buttons);
    window_->TakeFocusBack();
    return answer;
}

std::optional<std::string> QtPlatform::OpenFileDialog(const std::string& filter, const std::string& startFolder) {
    // The Windows descriptions already list their patterns; Qt's would
    // repeat them as the bracketed globs.
    ++eventsBeside_;
    const QString chosen = QFileDialog::getOpenFileName(
        window_.get(), QString(), QFile::decodeName(startFolder.c_str()), QString::fromUtf8(QtNameFilters(filter)),
        nullptr, QFileDialog::HideNameFilterDetails);
    window_->TakeFocusBack();
    if (chosen.isEmpty()) return std::nullopt;
    return QFileInfo(chosen).absoluteFilePath().toStdString();
}

std::optional<FontChoice> QtPlatform::FontDialog(const FontChoice& initial) {
    ++eventsBeside_;
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, ToQFont(initial), window_.get());
    window_->TakeFocusBack();
    if (!chosen) return std::nullopt;
    return FromQFont(font, window_->logicalDpiY());
}

void QtPlatform::EndProcess(int status) { throw ProcessEnded{status}; }

}  // namespace folivo
