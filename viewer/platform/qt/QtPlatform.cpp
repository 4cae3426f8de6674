#include "viewer/platform/qt/QtPlatform.h"

#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QFile>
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
    if (mode.fullScreen) {
        window_->ShowFullScreen(mode.width, mode.height);
    } else {
        window_->ShowWindowed(mode.width, mode.height);
    }
}

// The viewer hides the display only to show it again in another mode right
// after; keeping the window until then saves a flash of the desktop.
void QtPlatform::HideDisplay() {}

void QtPlatform::ClientOrigin(int& x, int& y) const {
    const QPoint origin = window_->mapToGlobal(QPoint(0, 0));
    x = origin.x();
    y = origin.y();
}

void QtPlatform::Present(const Surface& backBuffer, const TRect& source) {
    if (paced_) {
        const auto wait = pacer_.TakeSlot(PacerClock::now());
        if (wait > PacerClock::duration::zero()) std::this_thread::sleep_for(wait);
    }
    window_->ShowFrame(backBuffer, source);
}

void QtPlatform::SetPacedPresents(bool paced) { paced_ = paced; }

void QtPlatform::ProcessMessages() {
    window_->BeginBatch();
    QCoreApplication::processEvents();
    window_->RethrowHandlerException();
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
    const MessageAnswer answer = ShowMessageDialog(window_.get(), text, caption, icon, buttons);
    window_->TakeFocusBack();
    return answer;
}

std::optional<std::string> QtPlatform::OpenFileDialog(const std::string& filter, const std::string& startFolder) {
    // The Windows descriptions already list their patterns; Qt's would
    // repeat them as the bracketed globs.
    const QString chosen = QFileDialog::getOpenFileName(
        window_.get(), QString(), QFile::decodeName(startFolder.c_str()), QString::fromUtf8(QtNameFilters(filter)),
        nullptr, QFileDialog::HideNameFilterDetails);
    window_->TakeFocusBack();
    if (chosen.isEmpty()) return std::nullopt;
    return QFileInfo(chosen).absoluteFilePath().toStdString();
}

std::optional<FontChoice> QtPlatform::FontDialog(const FontChoice& initial) {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, ToQFont(initial), window_.get());
    window_->TakeFocusBack();
    if (!chosen) return std::nullopt;
    return FromQFont(font, window_->logicalDpiY());
}

void QtPlatform::EndProcess(int status) { throw ProcessEnded{status}; }

}  // namespace folivo
