#pragma once

// Zelkit as a user meets it: started from a private copy of its folder,
// the start menu answered by a click on its picture, files dragged onto it
// from another program, its menus opened by a click and walked with the
// keys, and its dialogs answered where a user clicks.

#include <filesystem>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

#include "Desktop.h"
#include "DragSource.h"

namespace realwindow {

constexpr const char* kMainTitle = "Zelkit ver 2.2";
constexpr const char* kStartMenuTitle = "Zelkit";
constexpr const char* kPageModeTitle = "取り込み設定";
constexpr const char* kGroupRegistrationTitle = "グル－プ登録";

// The start menu's pictures as the program carries them, and where its
// client area shows them.
struct MenuPicture {
    const char* file;
    QPoint at;
};
enum MenuChoice { kLeftReadingBook, kRightReadingBook, kGroup };
inline const MenuPicture kMenuPictures[] = {
    {"LeftReading.png", {24, 48}},
    {"RightReading.png", {192, 48}},
    {"Group.png", {360, 48}},
};

// The menus of the menu bar, and how many presses of the arrow key reach
// an item of each from its title.
constexpr int kFileMenu = 0;
constexpr int kEditMenu = 1;
constexpr int kZoomMenu = 2;
constexpr int kSaveAsItem = 3;
constexpr int kExitItem = 4;
constexpr int kTimesTwoItem = 3;
constexpr int kHalfItem = 6;

// Where the page-mode dialog's buttons lie in its client area.
inline const QPoint kAutomaticButton{16 + 140, 256 + 12};
inline const QPoint kOnePageButton{16 + 64, 288 + 12};
inline const QPoint kTwoPagesButton{160 + 68, 288 + 12};

// The picture as it looks on a white ground.
QImage OnWhite(const QImage& picture);
// Pixels of the screen, from its point at, that differ from the picture.
int DifferentPixels(const QImage& shot, QPoint at, const QImage& picture);
// Text of the main window's status bar: dark letters in its left part.
int StatusTextPixels(const QImage& shot, const QRect& client);

class ZelkitDriver {
public:
    explicit ZelkitDriver(Desktop& desktop) : desktop_(desktop), drag_(desktop) {}

    // Copies the program and its plug-ins into the user's folder: into a
    // folder of its own, or into the named one that it shares with Folivo.
    // Returns the folder.
    std::filesystem::path CopyZelkit(const std::string& folderName = {});
    // Starts the copy (made now if it is not yet) and waits for the start
    // menu over the main window; on the first run, also for the main window
    // to take its designed 640 x 480 (a later run brings back the size it
    // was left at).
    void StartZelkit(bool firstRun = true);

    // Clicks the start menu's picture of that kind and waits for the menu
    // to go.
    void Choose(MenuChoice picture);

    // Starts the drag source with the files, out of Zelkit's way.
    void StartDragSource(const std::vector<std::filesystem::path>& files);
    // Zelkit making a left-reading book, and a drag source holding two
    // pictures of the library.
    void StartMakingALeftReadingBookWithTwoPicturesToDrag();
    // Starts making a left-reading book and drags the pictures onto the
    // entry list.
    void DragOntoANewLeftReadingBook(const std::vector<std::filesystem::path>& pictures);
    // Presses on the drag source, moves the pointer to the point in steps
    // and releases there, as a user drags files from a file manager: over
    // Zelkit, once it has answered that it takes them.
    void Drag(QPoint screen);
    // What the drop target answered to the last drag, as the drag source
    // reports it. The answer comes as soon as the target has taken the
    // files; a dialog that the drop opens comes after it.
    std::string DropAnswer();
    // Answers the page-mode dialog with the button at that point.
    void AnswerPageMode(QPoint button);

    // Opens the menu of the menu bar whose title is the index-th from the
    // left, walks down to its steps-th item with the arrow key and chooses
    // it with Enter. Separators are stepped over by the menu itself.
    void ChooseMenuItem(int title, int steps);
    // Save As from the File menu, up to its dialog, which has the focus.
    void OpenTheSaveDialog();
    // Confirms the name in the save dialog with Enter; waits for the
    // dialog to go.
    void ConfirmTheSaveDialog();
    // Save As from the File menu, the name typed over the one proposed and
    // confirmed with Enter; waits for the dialog to go.
    void SaveAsThroughTheDialog(const std::string& name);

    // The group registration dialog, once it is shown and settled.
    void WaitForGroupRegistration();
    // Clicks the row of the group list (0 the first) and waits until it is
    // the highlighted one; the failure as text.
    std::string ChooseGroup(int row);
    // How many lines the contents list shows now.
    int ContentsLines(const QImage& shot);
    // Presses "選択したグル－プに追加！" and waits for the dialog to go.
    void AddToTheChosenGroup();

    // Answers the message box or dialog of that title with a key, once it
    // is shown; the failure as text.
    std::string Answer(const std::string& title, const std::string& key);
    // Waits for the program to end; its status, or a text saying it did
    // not end.
    std::string ExitOfZelkit();

    // The height of a window with the frame the window manager gives it.
    int OuterHeight(WindowId window);
    // The client area of a window once the window manager and the program
    // have done placing it and its middle is painted: a click lands where
    // it is aimed.
    QRect SettledClientArea(WindowId window);
    // The part of the main window where the preview lies: right of the
    // entry list, between the header and the status bar.
    QRect PreviewArea();

    // The titles of the main window's menu bar: runs of dark letters along
    // the top of its client area, apart by more than a letter's gap.
    static std::vector<QRect> MenuBarTitles(const QImage& shot, const QRect& client);
    static bool IsHighlight(QRgb colour) { return qBlue(colour) > qRed(colour) + 60; }

    DesktopProgram& Program() { return *zelkit_; }
    WindowId MainWindow() const { return mainWindow_; }

protected:
    DesktopProgram* zelkit_ = nullptr;
    WindowId startMenu_ = 0;
    WindowId mainWindow_ = 0;
    WindowId saveDialog_ = 0;
    WindowId groupDialog_ = 0;

private:
    // Whether the point lies in a window of Zelkit's.
    bool OverZelkit(QPoint screen);
    // The screen rows of the group list that show the highlight.
    std::vector<int> HighlightedGroupLines(const QImage& shot);

    Desktop& desktop_;
    std::filesystem::path programFolder_;
    DragSource drag_;
};

}  // namespace realwindow
