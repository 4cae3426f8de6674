/*
 * Builds the maker's main window, lines the entry list and the preview up under the two header
 * sections, and turns dropped files into changes of the entry list. The constructor makes the
 * widgets and wires their events to handlers; the last step there puts an event filter on the
 * client area, and from then on a resize of it runs AlignControls and then FormResize. Files
 * dropped on the window or on the list pass through DataDropped and DropLater to FilesDropped,
 * which runs a TDropIntake once the event loop is free. The list and the intake share Entries,
 * whose history records a finished drop as one step to undo.
 */
#include "maker/form/Form1.h"

#include <algorithm>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include "core/fs/ProgramFolder.h"
#include "core/fs/WinFiles.h"
#include "core/text/Cp932.h"
#include "maker/form/DropIntake.h"
#include "maker/form/MakerFonts.h"
#include "maker/widgets/DropProgressDialog.h"
#include "maker/widgets/ScreenPlacement.h"
#include "maker/widgets/SimpleStatusBar.h"

namespace zelkit {

namespace {

constexpr int kDesignedWidth = 640;
constexpr int kDesignedHeight = 480;
constexpr int kHeaderHeight = 17;
// The header covers y 0 to 16, so the list overlaps its last pixel row, while the preview at 17
// starts right below it.
constexpr int kListTop = 16;
constexpr int kPreviewTop = 17;
constexpr int kWindowsFrameWidth = 8;

}  // namespace

TForm1::TForm1() : FClient(new QWidget(this)) {
    // Replaceable from outside. When it is empty, FilesDropped passes no progress to the intake,
    // and such a drop cannot be stopped part way.
    NewDropProgress = [](QWidget& owner) { return std::make_unique<TDropProgressDialog>(owner); };
    setWindowTitle(QStringLiteral("Zelkit ver 2.2"));
    setFont(PGothicFont(12));
    setCentralWidget(FClient);

    HeaderControl1 = new THeaderControl({QStringLiteral("path"), QStringLiteral("CG")}, FClient);
    // The header passes an int that the layout has no use for. The guarded handler is made once
    // and kept in the capture, not built again for each resize.
    HeaderControl1->OnSectionResize = [handler = Guarded([this] { HeaderControl1SectionResize(); })](int) {
        handler();
    };

    ListBox1 = new TEntryListBox(Entries, FClient);
    ListBox1->move(0, kListTop);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setFont(PGothicFont(13));
    ListBox1->SetItemHeight(12);
    ListBox1->viewport()->setCursor(Qt::PointingHandCursor);
    ListBox1->setFocusPolicy(Qt::ClickFocus);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListBox1->OnClick = Guarded([this] { ListBox1Click(); });
    // This handler and the next take an argument, which the argument-free handlers made by Guarded
    // have no room for, so they call RunHandler themselves.
    ListBox1->OnRowsDragged = [this](int before) { RunHandler(this, MessageBox, [&] { RowsDragged(before); }); };
    ListBox1->OnFilesDropped = [this](const QMimeData& data) {
        RunHandler(this, MessageBox, [&] { DataDropped(data); });
    };
    Entries.OnSelect = [this](const std::vector<int>& rows) { SelectRows(rows); };

    ScrollBox1 = new TScrollBox(FClient);
    ScrollBox1->move(167, kPreviewTop);
    Image1 = new TImage;
    ScrollBox1->SetPicture(Image1);
    Image1->SetAutoSize(true);

    StatusBar1 = new TStatusBar(FClient);
    Splitter1 = new TSplitHandle(FClient);
    Splitter1->OnDrag = [this](int x) {
        // The clamp keeps the seam inside the client area: in one 632 wide, a drag to -20 gives
        // section 0 a width of 0 and a drag to 700 gives 632.
        RunHandler(this, MessageBox, [&] { HeaderControl1->resizeSection(0, std::clamp(x, 0, FClient->width())); });
    };

    BuildMenus();
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        RunHandler(this, MessageBox, [&] { PopupMenu1->popup(ListBox1->mapToGlobal(at)); });
    });

    // 640 x 480 outside, centred on the screen, once the frame is known.
    resize(kDesignedWidth, kDesignedHeight);
    // Leaves a restored placement alone. QWidget::resize counts without the frame, so the margins
    // are taken off, once only, as soon as they are known: with 4 at the left, right and bottom
    // and 28 at the top, 640 x 480 outside becomes 632 x 448. FOuterSized keeps a later call from
    // undoing a size the user chose.
    new TScreenPlacement(*this, [this] {
        if (FPlacementRestored) return;
        if (!FOuterSized && FrameKnown(*this)) {
            resize(QSize(kDesignedWidth, kDesignedHeight).shrunkBy(FrameMargins(*this)));
            FOuterSized = true;
        }
        CentreOnScreen(*this);
    });
    // Starting widths only; FormResize works section 1 out again from the real client width.
    HeaderControl1->SetSectionWidth(0, kDesignedWidth / 2);
    HeaderControl1->SetSectionWidth(1, kDesignedWidth);
    ListBox1->resize(HeaderControl1->SectionWidth(0), ListBox1->height());
    ScrollBox1->move(HeaderControl1->SectionLeft(1), ScrollBox1->y());
    ScrollBox1->resize(kDesignedWidth, ScrollBox1->height());
    setAcceptDrops(true);

    // Installed last because the layout it starts touches the header, list, preview, status bar
    // and splitter, which must all exist by then.
    FClient->installEventFilter(this);
}

TForm1::~TForm1() = default;

// The layout rules were drawn for Windows' sizeable frame, 4 pixels a side:
// with it, section 1 ends one pixel past the client area and the preview
// meets the client area's right edge. Other desktops draw other frames, so
// the width is counted from the client area as Windows would frame it.
int TForm1::WindowWidth() const { return FClient->width() + kWindowsFrameWidth; }

void TForm1::BuildMenus() {
    MainMenu1 = menuBar();
    QMenu* file = MainMenu1->addMenu(QStringLiteral("ファイル"));
    New1 = file->addAction(QStringLiteral("新規作成"), this, Guarded([this] { New1Click(); }));
    file->addSeparator();
    Save1 = file->addAction(QStringLiteral("上書き保存"), this, Guarded([this] { Save1Click(); }));
    SaveAs1 = file->addAction(QStringLiteral("名前を付けて保存"), this, Guarded([this] { SaveAs1Click(); }));
    file->addSeparator();
    Exit1 = file->addAction(QStringLiteral("終了"), this, Guarded([this] { Exit1Click(); }));

    // Qt's undo actions name the step they undo after the word given.
    QMenu* edit = MainMenu1->addMenu(QStringLiteral("編集"));
    // The history enables, names and triggers these two actions itself, so they need no handler
    // here. After a drop the item reads "元に戻す ドロップ", from the text FilesDropped gives its step.
    Undo1 = Entries.History().createUndoAction(this, QStringLiteral("元に戻す"));
    Redo1 = Entries.History().createRedoAction(this, QStringLiteral("やり直し"));
    edit->addAction(Undo1);
    edit->addAction(Redo1);

    QMenu* zoom = MainMenu1->addMenu(QStringLiteral("画像サイズ"));
    const auto zoomItem = [&](const char* caption, void (TForm1::*handler)()) {
        QAction* item =
            zoom->addAction(QString::fromUtf8(caption), this, Guarded([this, handler] { (this->*handler)(); }));
        // Qt flips a checkable action's tick before its handler runs, and without a QActionGroup
        // it does not clear the ticks of the others.
        item->setCheckable(true);
        FZoomItems.push_back(item);
        return item;
    };
    nomal1 = zoomItem("nomal", &TForm1::nomal1Click);
    N11 = zoomItem("×　1", &TForm1::N11Click);
    N21 = zoomItem("×　2", &TForm1::N21Click);
    N41 = zoomItem("×　4", &TForm1::N41Click);
    N61 = zoomItem("×　6", &TForm1::N61Click);
    N121 = zoomItem("1　/　2", &TForm1::N121Click);
    N141 = zoomItem("1　/　4", &TForm1::N141Click);
    N161 = zoomItem("1　/　6", &TForm1::N161Click);
    N11->setChecked(true);
    zoom->addSeparator();
    Spread1 = zoom->addAction(QStringLiteral("見開きで表示"), this, Guarded([this] { Spread1Click(); }));
    Spread1->setCheckable(true);

    N3 = MainMenu1->addAction(QStringLiteral("▲"), this, Guarded([this] { N3Click(); }));
    N4 = MainMenu1->addAction(QStringLiteral("▼"), this, Guarded([this] { N4Click(); }));

    PopupMenu1 = new QMenu(this);
    // Qt would otherwise hide a separator that stands first in a menu, as the one added next does.
    PopupMenu1->setSeparatorsCollapsible(false);
    PopupMenu1->addSeparator();
    Delete1 = PopupMenu1->addAction(QStringLiteral("リストのパスを削除"), this, Guarded([this] { Delete1Click(); }));
    N5 = PopupMenu1->addAction(QStringLiteral("リンク先も削除(ゴミ箱へ入れる)"), this, Guarded([this] { N5Click(); }));
    SetShortcuts();
}

// The keys of today's desktops. The context menu's removal is reached by
// Delete from anywhere in the window, where the list holds the only
// selection.
void TForm1::SetShortcuts() {
    New1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    N3->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    N4->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    Delete1->setShortcut(QKeySequence(Qt::Key_Delete));
    // A popup menu that hangs from no menu bar does not make its shortcuts live; the window has to
    // own the action too.
    addAction(Delete1);
}

// Must run before the first drop: the intake asks the loaded plug-ins which names are pictures,
// and decodes through them what the built-in decoders cannot read.
void TForm1::FormCreate() {
    // The plug-ins beside the program, then those of an install.
    for (const std::filesystem::path& folder : folivo::PlugInFolders(folivo::ProgramHostFolder()))
        SusiePlugIn1.LoadPlugInFolder(folder);
}

// The header and the status bar hold to the top and bottom edges; the
// list and the preview then follow the header's sections.
void TForm1::AlignControls() {
    HeaderControl1->setGeometry(0, 0, FClient->width(), kHeaderHeight);
    StatusBar1->setGeometry(0, FClient->height() - kStatusBarHeight, FClient->width(), kStatusBarHeight);
}

// Needs the status bar already in place, since both heights come from its top. With it at 440 both
// are 425, so the list ends at 441 and the preview at 442, slightly under the bar. The std::max
// calls keep sizes from going negative in a very small window.
void TForm1::FormResize() {
    const int statusTop = StatusBar1->y();
    ListBox1->resize(ListBox1->width(), std::max(0, statusTop - 15));
    ScrollBox1->resize(ScrollBox1->width(), std::max(0, statusTop - 15));
    ListBox1->resize(std::max(0, HeaderControl1->SectionWidth(0) - 1), ListBox1->height());
    ScrollBox1->move(HeaderControl1->SectionLeft(1), ScrollBox1->y());
    // For a client area 632 wide and section 0 at 320: 640 - 320 - 7 = 313, and the preview, one
    // less, is 312 wide and ends at 632.
    HeaderControl1->SetSectionWidth(1, WindowWidth() - HeaderControl1->SectionWidth(0) - 7);
    ScrollBox1->resize(std::max(0, HeaderControl1->SectionWidth(1) - 1), ScrollBox1->height());
    PlaceSplitter();
}

// Follows a moved seam, so only widths and the preview's left edge change. The list gets one pixel
// less than in FormResize: 318 against 319 for a section of 320.
void TForm1::HeaderControl1SectionResize() {
    ListBox1->resize(std::max(0, HeaderControl1->SectionWidth(0) - 2), ListBox1->height());
    ScrollBox1->move(HeaderControl1->SectionLeft(1), ScrollBox1->y());
    HeaderControl1->SetSectionWidth(1, WindowWidth() - HeaderControl1->SectionWidth(0) - 7);
    ScrollBox1->resize(std::max(0, HeaderControl1->SectionWidth(1) - 1), ScrollBox1->height());
    PlaceSplitter();
}

// Over the seam between the list and the preview, from the header down.
void TForm1::PlaceSplitter() {
    Splitter1->setGeometry(HeaderControl1->SectionLeft(1) - TSplitHandle::kWidth / 2 - 1, kPreviewTop,
                           TSplitHandle::kWidth, ScrollBox1->height());
    // Kept above the list and the preview, which it overlaps, so that the mouse reaches it.
    Splitter1->raise();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FClient && event->type() == QEvent::Resize) {
        // AlignControls goes first: FormResize reads the status bar's position, and would lay out
        // for the previous height if the order were turned.
        RunHandler(this, MessageBox, [this] {
            AlignControls();
            FormResize();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // Without this acceptance Qt delivers no drop to the window, so drags that carry no URLs are
    // turned away here.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    RunHandler(this, MessageBox, [this, event] { DataDropped(*event->mimeData()); });
}

// Copies the paths out while the drag's data still exists. URLs that are not local files are
// passed over; if none is left, DropLater does nothing.
void TForm1::DataDropped(const QMimeData& data) {
    std::vector<std::filesystem::path> paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) paths.emplace_back(QFile::encodeName(url.toLocalFile()).toStdString());
    DropLater(paths);
}

void TForm1::DropLater(const std::vector<std::filesystem::path>& paths) {
    if (paths.empty()) return;
    // Queued, so the drop event returns before the intake opens any dialog, and files from the
    // command line wait until the event loop runs. The paths are captured by value because the
    // caller's vector may be gone by then.
    QMetaObject::invokeMethod(
        this, [this, paths] { RunHandler(this, MessageBox, [&] { FilesDropped(paths); }); }, Qt::QueuedConnection);
}

// The whole drop is one step of the history; a drop the user stopped is
// none, and leaves the list, its flag and its file name as they were.
void TForm1::FilesDropped(const std::vector<std::filesystem::path>& paths) {
    // Has to be closed exactly once on each way out: EndChange after a finished or failed drop,
    // CancelChange after a stopped one.
    Entries.BeginChange(QStringLiteral("ドロップ"));
    // Declared before the intake, which holds only a bare pointer to it, so that it is destroyed
    // after the intake.
    const std::unique_ptr<TDropProgress> progress = NewDropProgress ? NewDropProgress(*this) : nullptr;
    TDropIntake intake(*this, progress.get());
    try {
        intake.Run(paths);
    } catch (...) {
        // Rows taken in before the failure stay in the list and can be undone as one step.
        Entries.EndChange();
        throw;
    }
    if (!intake.Cancelled()) {
        Entries.EndChange();
        return;
    }
    Entries.CancelChange();
    // The intake skips this measurement when stopped, so it is made here, once the old rows are
    // back.
    UpdateHorizontalExtent();
    // The preview may show a picture of the drop.
    if (ListBox1->ItemIndex() >= 0) {
        ListBox1Click();
    } else {
        // With no current row to show again, the preview is emptied.
        Image1->Bitmap() = folivo::TBitmap();
        Image1->PictureChanged();
    }
}

// Measures each row as displayed, converted from code page 932, and adds 9 pixels: a widest row of
// 200 gives 209, an empty list 9. It also moves the keyboard focus to the list.
void TForm1::UpdateHorizontalExtent() {
    ListBox1->setFocus();
    const QFontMetrics metrics(ListBox1->font());
    int widest = 0;
    for (const std::string& row : Entries.Rows())
        widest =
            std::max(widest, metrics.horizontalAdvance(QString::fromStdString(folivo::cp932::ToUtf8ForDisplay(row))));
    ListBox1->SetHorizontalExtent(widest + 9);
}

}  // namespace zelkit
