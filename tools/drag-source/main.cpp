// drag-source: a small window that starts a drag of the files named on its
// command line (as text/uri-list, the way a file manager offers them) when
// the pointer is pressed on it. Each time a drag ends it prints what the
// drop target did with it, one line of "dropped: copy", "dropped: move",
// "dropped: link" or "dropped: ignore"; a target that took the files
// answers with an action other than ignore. While the drag goes on, each
// answer of a window under the pointer that differs from the one before is
// printed as "over: copy" (or "over: ignore" where nothing takes the
// files): a release before the target has answered is a drop on nothing,
// so whoever drives the drag waits for that line before letting go. It runs
// until it is closed.
//
//   drag_source FILE...
//
// The window is titled "drag-source" so that a test can find it.

#include <cstdio>

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWidget>

namespace {

const char* ActionName(Qt::DropAction action) {
    switch (action) {
        case Qt::CopyAction:
            return "copy";
        case Qt::MoveAction:
            return "move";
        case Qt::LinkAction:
            return "link";
        default:
            return "ignore";
    }
}

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> files) : files_(std::move(files)) {
        setWindowTitle(QStringLiteral("drag-source"));
        setFixedSize(160, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x20, 0x60, 0xC0));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1 file(s)").arg(files_.size()));
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        auto* data = new QMimeData;
        data->setUrls(files_);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) {
            std::printf("over: %s\n", ActionName(action));
            std::fflush(stdout);
        });
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        std::printf("dropped: %s\n", ActionName(done));
        std::fflush(stdout);
    }

private:
    QList<QUrl> files_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QList<QUrl> files;
    for (const QString& name : QApplication::arguments().mid(1))
        files.append(QUrl::fromLocalFile(QFileInfo(name).absoluteFilePath()));
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: drag_source FILE...\n");
        return 2;
    }
    DragSource window(std::move(files));
    window.show();
    return app.exec();
}
