#pragma once

// Zelkit's main window: the entry list under the header's first section,
// the preview under its second, the zoom menu, and the commands that move,
// remove and recycle rows. It owns the entry list (Entries), which holds the
// rows, what is made, the modified flag and the file the list belongs to.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>

#include "core/plugin/SusiePlugIn.h"
#include "maker/form/SaveDialog.h"
#include "maker/model/DropProgress.h"
#include "maker/model/EntryList.h"
#include "maker/model/RowMoves.h"
#include "maker/widgets/EntryListBox.h"
#include "maker/widgets/HandlerGuard.h"
#include "maker/widgets/HeaderControl.h"
#include "maker/widgets/MessageBoxes.h"
#include "maker/widgets/PictureControl.h"
#include "maker/widgets/PictureScrollBox.h"
#include "maker/widgets/SimpleStatusBar.h"
#include "maker/widgets/SplitHandle.h"

namespace zelkit {

class TForm2;
class TForm3;
class TForm4;

class TForm1 : public QMainWindow {
public:
    TForm1();
    ~TForm1() override;

    // The other forms, which this one reads and shows; set once all exist.
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;

    // The rows, what is made, the modified flag and the file name. The
    // list box shows it; every command and the other forms work on it.
    TEntryList Entries;

    // Book kind of the start menu: 0 none yet, 1 left-reading, 2
    // right-reading, 3 group.
    int BookKind() const { return Entries.BookKindNumber(); }
    // The outer width, frame included, which the layout rules go by, as a
    // Windows frame would give it.
    int WindowWidth() const;

    void FormCreate();
    void FormResize();
    void HeaderControl1SectionResize();

    // Where the window's size, place, maximised state and split are kept
    // between runs (an INI file); empty: nothing is kept or read.
    std::filesystem::path PlacementFile;
    // Brings back what was kept, before the window is first shown; the
    // first run opens at 640 x 480, centred, the list half the width.
    void RestorePlacement();
    // Keeps them as they are now; the program ends without Qt's shutdown,
    // so the commands that end it call this first.
    void KeepPlacement();

    void ListBox1Click();
    void nomal1Click();
    void N11Click();
    void N21Click();
    void N41Click();
    void N61Click();
    void N121Click();
    void N141Click();
    void N161Click();
    // "見開きで表示": the preview shows the current row's page beside its
    // facing page, as Folivo pairs them.
    void Spread1Click();

    void N3Click();
    void N4Click();
    void Delete1Click();
    void N5Click();
    // The selected rows dragged to the place before the row at index
    // before (the row count: after the last row).
    void RowsDragged(int before);

    void New1Click();
    void Save1Click();
    void SaveAs1Click();
    void Exit1Click();
    // The window's close box or any other close request; false when the
    // window stays (Cancel, or a save that failed).
    bool FormClose();
    // Offers the book just saved to a group.
    void RegisterInGroup();

    // What the desktop dropped on the window: its local files, in drop
    // order, go on to DropLater, so the file manager's drag ends at once.
    void DataDropped(const QMimeData& data);
    // Files taken as one drop (FilesDropped) once the event being handled
    // has returned: a drop's files, or those named on the command line.
    void DropLater(const std::vector<std::filesystem::path>& paths);
    // The drop intake (TDropIntake) of host paths.
    void FilesDropped(const std::vector<std::filesystem::path>& paths);
    // Lets the list scroll across its widest row.
    void UpdateHorizontalExtent();

    THeaderControl* HeaderControl1;
    TEntryListBox* ListBox1;
    TScrollBox* ScrollBox1;
    TImage* Image1;
    TStatusBar* StatusBar1;
    // Between the list and the preview: drags the header's divider.
    TSplitHandle* Splitter1;
    folivo::TSusiePlugIn SusiePlugIn1;
    TSaveDialog SaveDialog1;
    QMenuBar* MainMenu1;
    QMenu* PopupMenu1;

    QAction* New1;
    QAction* Save1;
    QAction* SaveAs1;
    QAction* Exit1;
    QAction* nomal1;
    QAction* N11;
    QAction* N21;
    QAction* N41;
    QAction* N61;
    QAction* N121;
    QAction* N141;
    QAction* N161;
    QAction* Spread1;
    QAction* N3;
    QAction* N4;
    QAction* Delete1;
    QAction* N5;
    // The list's history, in the "編集" menu.
    QAction* Undo1;
    QAction* Redo1;

    // How the forms ask the user; tests answer through it.
    TAsker MessageBox = ShowMessageBox;
    // How the start menu, the page-mode dialog and the group registration
    // dialog are shown modally; tests answer them through it.
    std::function<int(QDialog& dialog)> ShowModal = [](QDialog& dialog) { return dialog.exec(); };

    // How a drop shows its progress and hears a cancel: a dialog once it
    // has run half a second; tests count and cancel through it.
    std::function<std::unique_ptr<TDropProgress>(QWidget& owner)> NewDropProgress;

    // Ends the process at once with status 0, as Exit and Close do; tests
    // record it instead.
    std::function<void()> EndProgram = [] { std::_Exit(0); };

    QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const char* title, const char* text,
                                    QMessageBox::StandardButtons buttons);

    // A handler as an event enters it: an error it raises is shown and the
    // window goes on (RunHandler).
    template <typename Handler>
    std::function<void()> Guarded(Handler handler) {
        return [this, handler] { RunHandler(this, MessageBox, handler); };
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct TSaveChoice {
        enum { Confirmed, Cancelled, Refused } Outcome;
        std::string Name;  // the confirmed Windows path, its extension completed
    };
    TSaveChoice ChooseSaveName(const std::string& ownFile);
    static bool ReplacesAnotherFile(const std::string& name, const std::string& ownFile);
    bool WriteList(const std::string& name);
    bool SaveBeforeLeaving();
    bool MayLeaveList();
    void StartOver();
    void BuildMenus();
    void AlignControls();
    void ShowPreviewOf(const std::string& path);
    void ShowFacingPagesOf(int row);
    void CheckZoomItem(QAction* item);
    void ZoomBy(QAction* item, int multiplier, int divisor);
    bool AskYes(const char* text);
    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    void MoveRows(const TRowMove& move, const std::vector<int>& selected);
    void RemoveSelectedRows(const QString& text);
    void SetShortcuts();

    QWidget* FClient;
    void PlaceSplitter();
    // The outer size is set once, when the frame is first known; a size
    // and place kept from the last run are taken as they are.
    bool FOuterSized = false;
    bool FPlacementRestored = false;
    std::vector<QAction*> FZoomItems;
};

}  // namespace zelkit
