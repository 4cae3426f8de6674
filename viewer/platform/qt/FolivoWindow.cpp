#include "viewer/platform/qt/FolivoWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWheelEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include "viewer/platform/qt/InputMapping.h"
#include "viewer/platform/qt/NearestScale.h"
#include "viewer/platform/qt/PictureOverlay.h"

namespace folivo {

namespace {
constexpr const char* kCaption = "Folivo v 2.3";
}

FolivoWindow::FolivoWindow() {
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // paintEvent covers every pixel, bars included, so Qt need not clear.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
}

void FolivoWindow::ShowWindowed(int width, int height) {
    UseBufferSize(width, height);
    if (isFullScreen()) showNormal();
    // Smaller than half the buffer nothing could be read or hit.
    setMinimumSize(width / 2, height / 2);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (place_) {
        TakePlace();
    } else {
        // The client area is what gets centred: the frame's size is unknown
        // until the window manager has framed the window, and centring on a
        // guess would put it elsewhere after each return from full screen.
        const QRect screenArea = screen()->availableGeometry();
        setGeometry(screenArea.left() + (screenArea.width() - width) / 2,
                    screenArea.top() + (screenArea.height() - height) / 2, width, height);
        show();
    }
    UpdateArea();
    TakeFocusBack();
}

std::optional<WindowPlace> FolivoWindow::Placement() const {
    if (!isVisible() || isFullScreen()) return std::nullopt;
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    return WindowPlace{normal.x(), normal.y(), normal.width(), normal.height(), isMaximized()};
}

void FolivoWindow::Place(const WindowPlace& place) {
    if (place.width <= 0 || place.height <= 0) return;
    place_ = place;
    if (isVisible() && !isFullScreen()) {
        TakePlace();
        UpdateArea();
    }
}

// A place on no screen any more (a display since taken away) is moved onto
// the screen nearest it, no bigger than that screen.
void FolivoWindow::TakePlace() {
    QRect wanted(place_->x, place_->y, place_->width, place_->height);
    QScreen* on = QGuiApplication::screenAt(wanted.center());
    if (on == nullptr) on = screen();
    const QRect room = on->availableGeometry();
    wanted.setSize(wanted.size().boundedTo(room.size()).expandedTo(minimumSize()));
    if (!room.intersects(wanted)) wanted.moveCenter(room.center());
    if (isMaximized() && !place_->maximized) showNormal();
    setGeometry(wanted);
    if (place_->maximized) {
        showMaximized();
    } else {
        show();
    }
}

void FolivoWindow::ShowFullScreen(int bufferWidth, int bufferHeight) {
    UseBufferSize(bufferWidth, bufferHeight);
    // Window managers refuse full screen to a window whose size is fixed.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    showFullScreen();
    UpdateArea();
    TakeFocusBack();
}

void FolivoWindow::UseBufferSize(int width, int height) {
    bufferWidth_ = width;
    bufferHeight_ = height;
    frame_ = QImage();
}

// The picture is made at the device's pixels: a window on a screen of
// device pixel ratio 2 shows twice as many in each direction.
void FolivoWindow::UpdateArea() {
    const QSize device = DeviceSize();
    area_ = FitKeepingAspect(bufferWidth_, bufferHeight_, device.width(), device.height());
}

// The widget's size is the native window's divided by the ratio and rounded
// to whole logical pixels, so at a ratio of 2 a window 1081 pixels tall is
// 541 logical ones, and 541 × 2 is a row more than the window has. The
// native window's own size is taken wherever the widget's size was made from
// it; before the native window exists, or while a size asked for has not
// reached it yet, the widget's size times the ratio is all there is.
QSize FolivoWindow::DeviceSize() const {
    const qreal ratio = devicePixelRatioF();
    const QSize scaled(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
    const QWindow* window = windowHandle();
    if (window == nullptr || window->handle() == nullptr) return scaled;
    const QSize native = window->handle()->geometry().size();
    const auto roundsTo = [ratio](int nativeLength, int logicalLength) {
        return std::lround(nativeLength / ratio) == logicalLength;
    };
    if (!roundsTo(native.width(), width()) || !roundsTo(native.height(), height())) return scaled;
    return native;
}

QRectF FolivoWindow::LogicalArea() const {
    const qreal ratio = devicePixelRatioF();
    return QRectF(area_.x / ratio, area_.y / ratio, area_.width / ratio, area_.height / ratio);
}

void FolivoWindow::ShowFrame(const Surface& backBuffer, const TRect& source,
                             const std::vector<PictureOnDisplay>& pictures) {
    if (area_.width <= 0 || area_.height <= 0) return;
    if (frame_.width() != area_.width || frame_.height() != area_.height) {
        frame_ = QImage(area_.width, area_.height, QImage::Format_RGB32);
    }
    frame_.setDevicePixelRatio(devicePixelRatioF());
    ScaleNearest(backBuffer, source, frame_);
    for (const PictureOnDisplay& over : pictures) LayOver(over, frame_);
    repaint(LogicalArea().toAlignedRect());
}

void FolivoWindow::TakeFocusBack() {
    activateWindow();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void FolivoWindow::RethrowHandlerException() {
    if (auto pending = std::exchange(handlerException_, nullptr)) std::rethrow_exception(pending);
}

template <typename Call>
void FolivoWindow::Deliver(Call call) {
    // Once a handler has thrown, the screen that installed it is on its way
    // out; the events behind it are not for it any more.
    ++eventsSeen_;
    if (handler_ == nullptr || handlerException_) return;
    try {
        call(*handler_);
    } catch (...) {
        handlerException_ = std::current_exception();
    }
}

void FolivoWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (frame_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // The bars: everything around the picture.
    const QRectF picture = LogicalArea();
    const QRegion bars = QRegion(rect()) - QRegion(picture.toRect());
    for (const QRect& bar : bars) painter.fillRect(bar, Qt::black);
    // The frame fits the area unless the window changed size since the last
    // present; then it is stretched until the next one.
    painter.drawImage(picture, frame_);
}

void FolivoWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateArea();
    // The frame is stretched until a pass draws it at the new size.
    ++eventsSeen_;
}

void FolivoWindow::keyPressEvent(QKeyEvent* event) {
    // A held key is seen as held; its repeats are not presses of their own,
    // which would queue turn after turn behind a key already let go.
    if (event->isAutoRepeat()) {
        ++eventsSeen_;
        return;
    }
    keys_.Pressed(event->key());
    inputArrived_ = true;
    const Key key = KeyFromQt(event->key());
    Deliver([key](InputHandler& handler) { handler.KeyDown(key); });
}

void FolivoWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        keys_.Released(event->key());
        inputArrived_ = true;
        ++eventsSeen_;
    }
}

BufferPoint FolivoWindow::ToBuffer(const QMouseEvent* event) const {
    const QPointF position = event->position() * devicePixelRatioF();
    return MapToBuffer(area_, bufferWidth_, bufferHeight_, static_cast<int>(std::floor(position.x())),
                       static_cast<int>(std::floor(position.y())));
}

void FolivoWindow::mousePressEvent(QMouseEvent* event) {
    const auto button = MouseButtonFromQt(event->button());
    if (!button) return;
    const BufferPoint at = ToBuffer(event);
    inputArrived_ = true;
    pressedThisBatch_.push_back(*button);
    Deliver([&](InputHandler& handler) { handler.MouseDown(*button, at.x, at.y); });
}

// Qt turns the second press of a quick double click into this event; the
// screens count clicks themselves and want it as a press.
void FolivoWindow::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void FolivoWindow::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = MouseButtonFromQt(event->button());
    if (!button) return;
    const BufferPoint at = ToBuffer(event);
    inputArrived_ = true;
    if (std::find(pressedThisBatch_.begin(), pressedThisBatch_.end(), *button) != pressedThisBatch_.end()) {
        releaseLater_.push_back({*button, at});
        return;
    }
    Deliver([&](InputHandler& handler) { handler.MouseUp(*button, at.x, at.y); });
}

void FolivoWindow::BeginBatch() {
    keys_.BeginBatch();
    pressedThisBatch_.clear();
    std::vector<Release> releases;
    releases.swap(releaseLater_);
    for (const Release& r : releases)
        Deliver([&](InputHandler& handler) { handler.MouseUp(r.button, r.at.x, r.at.y); });
}

void FolivoWindow::mouseMoveEvent(QMouseEvent* event) {
    const BufferPoint at = ToBuffer(event);
    Deliver([&](InputHandler& handler) { handler.MouseMove(at.x, at.y); });
}

void FolivoWindow::wheelEvent(QWheelEvent* event) {
    event->accept();
    const int notches = wheel_.Add(event->angleDelta().y());
    if (notches == 0) return;
    inputArrived_ = true;
    Deliver([notches](InputHandler& handler) { handler.WheelTurned(notches); });
}

namespace {

std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (data == nullptr || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    return files;
}

}  // namespace

void FolivoWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void FolivoWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!LocalFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void FolivoWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> files = LocalFiles(event->mimeData());
    if (files.empty()) return;
    event->acceptProposedAction();
    inputArrived_ = true;
    // The drag source gets its answer now; the screens act on the drop at
    // their next pass, with the focus back on the window.
    activateWindow();
    Deliver([&files](InputHandler& handler) { handler.FilesDropped(files); });
}

void FolivoWindow::focusOutEvent(QFocusEvent* event) {
    keys_.ReleaseAll();
    ++eventsSeen_;
    QWidget::focusOutEvent(event);
}

// The viewer decides whether a close ends the program; the program itself
// never closes the window, it deletes it at the end.
void FolivoWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    Deliver([](InputHandler& handler) { handler.CloseRequested(); });
}

bool FolivoWindow::focusNextPrevChild(bool) { return false; }

}  // namespace folivo
