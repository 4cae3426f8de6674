#pragma once

// The one window the viewer draws in: it shows the last presented frame,
// letterboxed in black at the window's or the screen's device pixels
// whatever their size, and turns Qt's input events into calls on
// the screens' InputHandler with positions in back-buffer pixels.

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include <QImage>
#include <QWidget>

#include "viewer/graphics/Rect.h"
#include "viewer/graphics/Surface.h"
#include "viewer/platform/Platform.h"
#include "viewer/platform/qt/InputMapping.h"
#include "viewer/platform/qt/KeyState.h"
#include "viewer/platform/qt/Letterbox.h"

namespace folivo {

class FolivoWindow final : public QWidget {
public:
    FolivoWindow();

    void SetInputHandler(InputHandler* handler) { handler_ = handler; }

    // Both forget the last frame, which was drawn for the old mode. The
    // window opens at the buffer's size, centred, or at the place it was
    // given; the reader may resize and maximise it.
    void ShowWindowed(int width, int height);
    // The place while shown as a window, and one to take when shown so.
    std::optional<WindowPlace> Placement() const;
    void Place(const WindowPlace& place);
    void ShowFullScreen(int bufferWidth, int bufferHeight);

    // Scales source of the back buffer into the display area and paints it
    // before returning.
    // Pictures at the display's own pixels are laid over it.
    void ShowFrame(const Surface& backBuffer, const TRect& source, const std::vector<PictureOnDisplay>& pictures = {});

    bool IsKeyDown(Key key) const { return keys_.IsDown(key); }
    // After a dialog the keys go to the display again.
    void TakeFocusBack();

    // A new batch of events begins: a button let go in the same batch it
    // was pressed in is let go now, so at least one frame saw the press.
    void BeginBatch();

    // Whether a key or button was pressed or let go (not a repeat) since the
    // last TakeInputArrived, which also clears it.
    bool InputArrived() const { return inputArrived_; }
    bool TakeInputArrived() { return std::exchange(inputArrived_, false); }
    bool HandlerFailed() const { return static_cast<bool>(handlerException_); }
    // What came that may change what the screens draw: every call on the
    // handler, a key let go, the focus lost, the window resized.
    std::uint64_t EventsSeen() const { return eventsSeen_; }
    // Whether a button let go in the batch it was pressed in waits for the
    // next batch.
    bool ReleaseWaiting() const { return !releaseLater_.empty(); }

    // A handler that throws (EndProcess does) must not unwind through Qt's
    // event dispatch, so the exception waits here until Qt has returned.
    void RethrowHandlerException();

    const QImage& Frame() const { return frame_; }
    // Where the frame stands, in device pixels.
    DisplayArea FrameArea() const { return area_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Files from the file manager: any local files are taken; what they are
    // is the screens' to judge.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Tab is a key like any other to the screens, not a focus move.
    bool focusNextPrevChild(bool next) override;

private:
    template <typename Call>
    void Deliver(Call call);
    void UseBufferSize(int width, int height);
    void UpdateArea();
    // The window's size in the device's pixels.
    QSize DeviceSize() const;
    void TakePlace();
    QRectF LogicalArea() const;
    BufferPoint ToBuffer(const QMouseEvent* event) const;

    InputHandler* handler_ = nullptr;
    KeyState keys_;
    WheelNotches wheel_;
    QImage frame_;
    DisplayArea area_;
    int bufferWidth_ = 640;
    int bufferHeight_ = 480;
    std::optional<WindowPlace> place_;
    std::exception_ptr handlerException_;
    bool inputArrived_ = false;
    std::uint64_t eventsSeen_ = 0;
    struct Release {
        MouseButton button;
        BufferPoint at;
    };
    std::vector<Release> releaseLater_;
    std::vector<MouseButton> pressedThisBatch_;
};

}  // namespace folivo
