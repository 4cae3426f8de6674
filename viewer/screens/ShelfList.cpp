#include "viewer/screens/ShelfList.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/fs/ProgramFolder.h"
#include "core/fs/WinFiles.h"
#include "core/text/Cp932.h"
#include "viewer/library/GroupLists.h"
#include "viewer/screens/Furniture.h"
#include "viewer/screens/PassEnd.h"
#include "viewer/screens/RowTitles.h"
#include "viewer/screens/ShelfLayout.h"

namespace folivo {

namespace layout = shelf_layout;

namespace {

TRect Placed(const TDrawScreen& screen, const TRect& r) {
    return layout::At(r, screen.Width() / 2, screen.Height() / 2);
}

const char* const kGroupLoadFailed = "ロ－ドに失敗! ファイルが見つかりません";
// ◆ and a space, in code page 932.
const std::string kInProgressMark = "\x81\x9f ";

// The list font as the settings give it.
FontChoice ListFont(const TViewerSettings& settings) {
    return {cp932::ToUtf8ForDisplay(settings.FontName), settings.FontHeight, settings.FontWeight,
            settings.FontItalic != 0};
}

// One visit of the open lists.
class ShelfLists {
public:
    ShelfLists(const TScreenServices& services, const TBookshelfParts& parts, TBook& book,
               const std::function<void()>& bookChosen)
        : s_(services),
          library_(parts.library),
          settings_(parts.settings),
          fontDialog_(parts.FontDialog),
          st_(parts.state),
          programFolder_(parts.programFolder),
          places_(parts.places),
          bookChosen_(bookChosen),
          book_(book),
          covers_(services.screen, book) {}

    TShelfListResult Run();

private:
    int cx() const { return s_.Width() / 2; }
    int cy() const { return s_.Height() / 2; }
    TRect Place(const TRect& r) const { return Placed(s_.screen, r); }
    bool On(const TRect& r) const { return InsideHotspot(Place(r), s_.mouse.MouseX, s_.mouse.MouseY); }

    void Tell(const std::string& utf8) { s_.machine.MessageBox(utf8, "", MessageIcon::None, MessageButtons::Ok); }
    bool Open();
    // Selects the group OpenAtGroup names, adding it when it is not listed.
    void SelectOpenAtGroup();
    bool LoadGroupAt(int position);
    // Whether the book at this path was left part of the way through, and is
    // still the book it was.
    bool InProgress(const std::string& path);
    std::string BookPathAt(int position) const {
        return position >= 0 && position < library_.BookCount ? library_.BookPaths[static_cast<std::size_t>(position)]
                                                              : std::string();
    }
    void LoadCoversOf(const std::string& path);
    void PrefetchCoversInView();

    // The steps of one pass.
    void BookRows();
    bool GroupRows();
    void Covers();
    void Scrolling();
    // A notch scrolls the list under the pointer by a row.
    void Wheel();
    void ScrollBooks(int rows);
    void ScrollGroups(int rows);
    void Cursor();
    void FontButton();
    void Frames();

    const TScreenServices& s_;
    TLibrary& library_;
    TViewerSettings& settings_;
    FontChoice& fontDialog_;
    TBookshelfState& st_;
    const std::filesystem::path* programFolder_;
    const ReadingPlaces* places_;
    const std::function<void()>& bookChosen_;
    std::map<std::string, bool> inProgress_;
    TBook& book_;
    TCoverLoader covers_;
    TRowTitles titles_;
    // The book of the selected row, or of the row under the pointer.
    std::string selectedBook_;
    std::optional<std::string> chosenBook_;
    bool firstPass_ = true;
    bool coverLoadAllowed_ = false;
    bool coversStartedThisPass_ = false;
    bool coversWaitedFor_ = false;
};

// How long a pass waits for covers started in an earlier one. A scan's
// covers take about a frame to decode, so the pass after the one that
// asked for them waits for what is left and shows them; a picture that
// takes far longer leaves its box empty while the shelf goes on.
constexpr std::chrono::milliseconds kCoverWait{250};

// The group at this position of the list into the book list; false, once
// the user has been told, when its file cannot be read.
bool ShelfLists::LoadGroupAt(int position) {
    TGroupLoad load;
    if (position >= 0 && position < library_.GroupCount) {
        const auto slot = static_cast<std::size_t>(position);
        load = LoadGroup(library_, library_.GroupFolders[slot], library_.GroupNames[slot]);
    } else {
        library_.BookCount = 0;
    }
    if (!load.Opened) {
        Tell(kGroupLoadFailed);
        return false;
    }
    if (load.Fill.LeftOut > 0) Tell(BooksLeftOutMessage(load.Fill.LeftOut));
    return true;
}

// The covers of the selected row, unless they are the ones loaded: when
// they were decoded ahead they go into place at once; otherwise they are
// decoded on worker threads and a later pass puts them in place. Until
// then their boxes show nothing, neither the covers held nor "not found".
void ShelfLists::LoadCoversOf(const std::string& path) {
    if (st_.SelectedBookRow == st_.CoverRow) return;
    if (std::optional<TCoverMissing> placed = covers_.Start(path)) {
        st_.CoverMissing = *placed;
        return;
    }
    st_.CoverMissing = {kCoverComing, kCoverComing};
    coversStartedThisPass_ = true;
    coversWaitedFor_ = false;
}

// The covers of the books in view are decoded ahead, nearest the selected
// row first, so that pointing at one finds them ready.
void ShelfLists::PrefetchCoversInView() {
    std::vector<std::string> rows;
    for (int i = 0; i < layout::kBookRows && i + st_.BookScroll < library_.BookCount; ++i)
        rows.push_back(BookPathAt(i + st_.BookScroll));
    covers_.Prefetch(std::move(rows), st_.SelectedBookRow);
}

void ShelfLists::SelectOpenAtGroup() {
    const std::string group = std::exchange(st_.OpenAtGroup, {});
    const std::size_t slash = cp932::LastDelimiter(group, "\\");
    if (group.empty() || slash == std::string::npos) return;
    const std::string folder = group.substr(0, slash), name = group.substr(slash + 1);
    int position = 0;
    while (position < library_.GroupCount &&
           !(cp932::EqualsIgnoreAsciiCase(library_.GroupFolders[static_cast<std::size_t>(position)], folder) &&
             cp932::EqualsIgnoreAsciiCase(library_.GroupNames[static_cast<std::size_t>(position)], name)))
        ++position;
    if (position == library_.GroupCount) {
        if (library_.GroupCount == TLibrary::kRows) return;
        library_.GroupFolders[static_cast<std::size_t>(position)] = folder;
        library_.GroupNames[static_cast<std::size_t>(position)] = name;
        ++library_.GroupCount;
    }
    // The group stands in the last visible row when it is past the first
    // page of the list.
    st_.GroupScroll = std::max(0, position - (layout::kGroupRows - 1));
    st_.SelectedGroupRow = position - st_.GroupScroll;
    st_.SelectedBookRow = st_.BookScroll = 0;
}

bool ShelfLists::InProgress(const std::string& path) {
    if (!places_) return false;
    auto known = inProgress_.find(path);
    if (known != inProgress_.end()) return known->second;
    bool inProgress = false;
    if (const ReadingPlace* place = places_->Find(path); place && place->spread > 0) {
        // The pages are only known once the book is loaded; the file itself
        // must be the one the place was taken in.
        BookFingerprint now = place->print;
        const Result<std::filesystem::path> host = WinToHost(path);
        const int lastSpread = place->print.pages > 0 ? (place->print.pages - 1) / 2 * 2 : 0;
        inProgress = host && FingerprintFile(now, *host) && now == place->print && place->spread < lastSpread;
    }
    inProgress_.emplace(path, inProgress);
    return inProgress;
}

// On entry: the groups found now, the remembered group and book, and the
// list font.
bool ShelfLists::Open() {
    Result<std::string> folder = HostToWin(programFolder_ ? *programFolder_ : ProgramHostFolder());
    const TListFill groups = FindGroups(library_, folder ? *folder : std::string());
    if (groups.LeftOut > 0) Tell(GroupsLeftOutMessage(groups.LeftOut));
    SelectOpenAtGroup();

    // A remembered group that is no longer in the list gives way to the
    // first one, and its book position with it.
    const int groupPosition = st_.SelectedGroupRow + st_.GroupScroll;
    if (groupPosition < 0 || groupPosition >= library_.GroupCount) {
        st_.SelectedGroupRow = st_.GroupScroll = 0;
        st_.SelectedBookRow = st_.BookScroll = 0;
    }
    if (!LoadGroupAt(st_.SelectedGroupRow + st_.GroupScroll)) return false;

    const int bookPosition = st_.SelectedBookRow + st_.BookScroll;
    if (bookPosition < 0 || bookPosition >= library_.BookCount) st_.SelectedBookRow = st_.BookScroll = 0;
    selectedBook_ = BookPathAt(st_.SelectedBookRow + st_.BookScroll);
    PrefetchCoversInView();

    s_.screen.TextFont = ListFont(settings_);
    return true;
}

// Pointing at a book selects it and shows its covers; a press chooses it.
void ShelfLists::BookRows() {
    TDrawScreen& screen = s_.screen;
    const int rows = std::clamp(library_.BookCount - st_.BookScroll, 0, layout::kBookRows);
    for (int i = 0; i < rows; ++i) {
        const int book = i + st_.BookScroll;
        int colour = 255;
        if (On(layout::BookRowBox(i))) {
            colour = 0;
            selectedBook_ = BookPathAt(book);
            if (s_.mouse.Pressed()) chosenBook_ = selectedBook_;
            if (coverLoadAllowed_ && !firstPass_) {
                st_.SelectedBookRow = i;
                LoadCoversOf(selectedBook_);
                coverLoadAllowed_ = false;
                st_.CoverRow = i;
            }
        }
        if (st_.SelectedBookRow == i) colour = 0;
        // A book in progress carries a small diamond before its title, in
        // the title's colour, like a bookmark standing out of it.
        const std::string& stored = library_.BookTitles[static_cast<std::size_t>(book)];
        const std::string& title =
            titles_.Fit(screen, InProgress(BookPathAt(book)) ? kInProgressMark + stored : stored,
                        layout::kBookTextRight - layout::kBookTextX);
        screen.DrawString(title, cx() + layout::kBookTextX, cy() + layout::RowTop(i), colour);
    }
}

// A press on a group loads its books and selects the first. The pointer
// over a group row swallows any button, so a right click there does not
// close the shelf. False when the group's file could not be read.
bool ShelfLists::GroupRows() {
    TDrawScreen& screen = s_.screen;
    const int rows = std::clamp(library_.GroupCount - st_.GroupScroll, 0, layout::kGroupRows);
    for (int j = 0; j < rows; ++j) {
        int colour = 255;
        if (On(layout::GroupRowBox(j))) {
            if (s_.mouse.Pressed()) {
                if (!LoadGroupAt(j + st_.GroupScroll)) return false;
                st_.SelectedGroupRow = j;
                st_.SelectedBookRow = 0;
                selectedBook_ = BookPathAt(0);
                st_.BookScroll = 0;
                PrefetchCoversInView();
                // The covers held are another group's, whatever row they
                // were loaded for.
                st_.CoverRow = TBookshelfState::kNoCoverRow;
                if (coverLoadAllowed_) {
                    LoadCoversOf(selectedBook_);
                    coverLoadAllowed_ = false;
                }
            }
            s_.mouse.MouseButton = TMouseButton::None;
            st_.CoverRow = TBookshelfState::kNoCoverRow;
            colour = 0;
            st_.HoverGroupRow = j;
        }
        if (st_.SelectedGroupRow == j) colour = 0;
        const std::string& name = titles_.Fit(screen, library_.GroupNames[static_cast<std::size_t>(j + st_.GroupScroll)],
                                              layout::kGroupTextRight - layout::kGroupTextX);
        screen.DrawString(name, cx() + layout::kGroupTextX, cy() + layout::RowTop(j), colour);
    }
    return true;
}

// Covers started in an earlier pass go into place first: the first pass
// after their start waits for them, the passes after that only look.
void ShelfLists::Covers() {
    if (covers_.Coming() && !coversStartedThisPass_) {
        const std::chrono::milliseconds wait = coversWaitedFor_ ? std::chrono::milliseconds(0) : kCoverWait;
        coversWaitedFor_ = true;
        if (std::optional<TCoverMissing> arrived = covers_.Finish(wait)) st_.CoverMissing = *arrived;
    }
    for (int k = 0; k < 2; ++k) {
        const TRect box = Place(layout::kCoverBoxes[k]);
        if (st_.CoverMissing[static_cast<std::size_t>(k)] == 0) {
            const TRect page = book_.Page(k);
            s_.screen.BlitPage(page.Left, page.Top, page.Right, page.Bottom, box.Left, box.Top, box.Right, box.Bottom,
                               k);
        } else if (st_.CoverMissing[static_cast<std::size_t>(k)] != kCoverComing) {
            s_.screen.DrawString("not found", cx() + layout::kNotFoundX[k], cy() + layout::kNotFoundY, 1);
        }
    }
}

// Scrolls the book list by rows (down when positive) as far as it goes; the
// selection moves with its book.
void ShelfLists::ScrollBooks(int rows) {
    const int last = std::max(library_.BookCount - layout::kBookRows, 0);
    const int to = std::clamp(st_.BookScroll + rows, 0, std::max(last, st_.BookScroll));
    if (to == st_.BookScroll) return;
    st_.SelectedBookRow -= to - st_.BookScroll;
    st_.BookScroll = to;
    // The rows now stand for other books.
    st_.CoverRow = TBookshelfState::kNoCoverRow;
    PrefetchCoversInView();
}

void ShelfLists::ScrollGroups(int rows) {
    const int last = std::max(library_.GroupCount - layout::kGroupRows, 0);
    const int to = std::clamp(st_.GroupScroll + rows, 0, std::max(last, st_.GroupScroll));
    st_.SelectedGroupRow -= to - st_.GroupScroll;
    st_.GroupScroll = to;
}

// A held button on an arrow scrolls one row a pass; the selection moves
// with its book or group.
void ShelfLists::Scrolling() {
    if (!s_.mouse.Pressed()) return;
    TDrawScreen& screen = s_.screen;
    using screen_images::kScrollDownPressed, screen_images::kScrollUpPressed;
    if (On(layout::kBookUp)) {
        DrawSheetPieceKeyed(screen, kScrollUpPressed, Place(layout::kBookUp));
        ScrollBooks(-1);
    }
    if (On(layout::kBookDown)) {
        DrawSheetPieceKeyed(screen, kScrollDownPressed, Place(layout::kBookDown));
        ScrollBooks(1);
    }
    if (On(layout::kGroupUp)) {
        DrawSheetPieceKeyed(screen, kScrollUpPressed, Place(layout::kGroupUp));
        ScrollGroups(-1);
    }
    if (On(layout::kGroupDown)) {
        DrawSheetPieceKeyed(screen, kScrollDownPressed, Place(layout::kGroupDown));
        ScrollGroups(1);
    }
}

// The book list is on the right half, the group list on the left.
void ShelfLists::Wheel() {
    const int notches = s_.mouse.TakeWheelNotches();
    if (notches == 0) return;
    if (s_.mouse.MouseX >= cx()) {
        ScrollBooks(notches);
    } else {
        ScrollGroups(notches);
    }
}

void ShelfLists::Cursor() {
    const bool hand = On(layout::kBookUp) || On(layout::kBookDown) || On(layout::kGroupUp) || On(layout::kGroupDown) ||
                      On(layout::BookRowBox(st_.SelectedBookRow)) || On(layout::GroupRowBox(st_.HoverGroupRow)) ||
                      On(layout::kFontButtonHit);
    s_.machine.SetCursor(hand ? CursorShape::HandPoint : CursorShape::Default);
}

// The font dialog, from the font in use. A face name that cannot be
// written into the settings file is refused and changes nothing.
void ShelfLists::FontButton() {
    if (!On(layout::kFontButtonHit)) return;
    if (s_.mouse.Pressed()) {
        FontChoice initial = ListFont(settings_);
        initial.name = fontDialog_.name;
        if (std::optional<FontChoice> chosen = s_.machine.FontDialog(initial)) {
            Result<std::string> face = cp932::FromUtf8(chosen->name);
            if (!face) {
                s_.machine.MessageBox("このフォントは使えません。フォント名「" + chosen->name +
                                          "」にはシフトJISで書けない文字があり、設定に保存できません。",
                                      "Folivo", MessageIcon::Warning, MessageButtons::Ok);
            } else {
                settings_.FontName = *face;
                settings_.FontHeight = chosen->height;
                settings_.FontItalic = chosen->italic ? 1 : 0;
                settings_.FontWeight = IsBoldWeight(chosen->weight) ? kBoldWeight : kNormalWeight;
                fontDialog_ = *chosen;
                s_.screen.TextFont = ListFont(settings_);
            }
        }
    }
    s_.mouse.MouseButton = TMouseButton::None;
}

// Drawn last, over anything a pressed arrow left.
void ShelfLists::Frames() {
    TDrawScreen& screen = s_.screen;
    DrawLeftShelfFrame(screen);
    DrawRightShelfFrame(screen);
    DrawGroupScrollArrows(screen);
    DrawSheetPieceKeyed(screen, screen_images::kScrollUp, Place(layout::kBookUp));
    DrawSheetPieceKeyed(screen, screen_images::kScrollDown, Place(layout::kBookDown));
    DrawSheetPieceKeyed(screen, screen_images::kFontButton, Place(layout::kFontButton));
}

TShelfListResult ShelfLists::Run() {
    TShelfListEnd end = TShelfListEnd::Closed;
    if (!Open()) return {TShelfListEnd::LoadFailed, std::nullopt};
    // Notches rolled before the lists opened scroll nothing.
    s_.mouse.WheelNotches = 0;
    TDrawScreen& screen = s_.screen;
    bool running = true;
    do {
        if (s_.mouse.DisplaySwitchAsked) {
            end = TShelfListEnd::Left;
            break;
        }
        DrawWhite(screen, Place(layout::kPageArea));
        DrawBlack(screen, Place(layout::kLeftField));
        DrawBlack(screen, Place(layout::kRightField));
        coverLoadAllowed_ = true;
        coversStartedThisPass_ = false;
        BookRows();
        if (!GroupRows()) {
            end = TShelfListEnd::LoadFailed;
            break;
        }
        Covers();
        if (st_.SelectedGroupRow >= 0 && st_.SelectedGroupRow < layout::kGroupRows)
            DrawSheetPieceKeyed(screen, screen_images::kGroupMarker, Place(layout::GroupMarker(st_.SelectedGroupRow)));
        Scrolling();
        Wheel();
        Cursor();
        DrawSpine(screen);
        FontButton();
        Frames();
        PresentFrame(screen);

        if (firstPass_) {
            LoadCoversOf(selectedBook_);
            firstPass_ = false;
        }
        if (s_.mouse.MouseButton == TMouseButton::Right) {
            running = false;
            st_.ShelfPhase = TShelfPhase::RightPageFoldsBack;
        }
        if (chosenBook_) {
            s_.mouse.MouseButton = TMouseButton::None;
            running = false;
            if (bookChosen_) bookChosen_();
        }
        // Covers on their way show as they come; a held arrow scrolls on.
        EndPass(s_, TPassEnd::Moving(covers_.Coming() || s_.mouse.Pressed()));
    } while (running);

    if (chosenBook_) st_.ShelfPhase = TShelfPhase::RightPageFoldsBack;
    // Covers not begun are of no use now; those being decoded are waited
    // for when the lists are let go of.
    covers_.StopPrefetching();
    s_.machine.SetCursor(CursorShape::Default);
    st_.CoverRow = TBookshelfState::kNoCoverRow;
    return {end, std::move(chosenBook_)};
}

}  // namespace

TShelfListResult ShelfList(const TScreenServices& services, const TBookshelfParts& parts, TBook& book,
                           const std::function<void()>& bookChosen) {
    return ShelfLists(services, parts, book, bookChosen).Run();
}

void DrawLeftShelfFrame(TDrawScreen& screen) {
    for (const TRect& bar : layout::kLeftFrameVertical)
        DrawSheetPieceKeyed(screen, screen_images::kVerticalBar, Placed(screen, bar));
    for (const TRect& bar : layout::kLeftFrameHorizontal)
        DrawSheetPieceKeyed(screen, screen_images::kHorizontalBar, Placed(screen, bar));
}

void DrawRightShelfFrame(TDrawScreen& screen) {
    for (const TRect& bar : layout::kRightFrameVertical)
        DrawSheetPieceKeyed(screen, screen_images::kVerticalBar, Placed(screen, bar));
    for (const TRect& bar : layout::kRightFrameHorizontal)
        DrawSheetPieceKeyed(screen, screen_images::kHorizontalBar, Placed(screen, bar));
}

void DrawGroupScrollArrows(TDrawScreen& screen) {
    DrawSheetPieceKeyed(screen, screen_images::kScrollUp, Placed(screen, layout::kGroupUp));
    DrawSheetPieceKeyed(screen, screen_images::kScrollDown, Placed(screen, layout::kGroupDown));
}

void DrawSpine(TDrawScreen& screen) {
    DrawBlack(screen, {screen.Width() / 2, 0, screen.Width() / 2 + 1, screen.Height()});
}

}  // namespace folivo
