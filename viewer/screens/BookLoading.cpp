#include "viewer/screens/BookLoading.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "core/book/FileKind.h"
#include "core/book/LineText.h"
#include "core/book/PageEntry.h"
#include "core/locate/PathResolver.h"
#include "core/fs/WinFiles.h"
#include "core/image/PixelMemory.h"
#include "core/text/Cp932.h"
#include "viewer/draw/PageArrivals.h"
#include "viewer/screens/Furniture.h"

namespace folivo {

namespace {

// Thrown where the machine has no memory for a page surface: the load stops
// there, and LoadBook says so.
struct NoMemoryForAPage {};

// A line of the book file that is not blank, and its number in the file.
struct TBookLine {
    int number;
    Result<TPageEntry> entry;
};

// One run of LoadBook: the page counter, the entry held for its partner in
// a left-reading book, and what is told to the user once the book is laid
// out. The pages are laid out from the lines and the files there before
// any is decoded; the decoding then goes on while the book is read.
class BookLoader {
public:
    explicit BookLoader(const TBookLoading& parts)
        : machine_(parts.machine), screen_(parts.screen), book_(parts.book), textFile_(parts.TextFile) {}

    TBookLoad Run(std::string_view path);

private:
    void Handle(const TPageEntry& e);

    void RightReading(const TPageEntry& e);
    void LeftReading(const TPageEntry& e);
    void PlaceHeldAlone();
    void PlaceSpread(const TPageEntry& e, int slot);
    void PlaceWhole(const TPageEntry& e, int slot);

    // Writes the rectangle into row i and lays out page i, to be made from
    // the image's pixels from (x, y). False when the image is missing or
    // cannot give a page of that rectangle; the last is reported here.
    // An entry shown whole (`whole`) may take its picture's pixels over.
    bool Plan(int i, TRect rect, const std::string& path, int x, int y, int right, int bottom, bool whole);
    void Tell(const std::string& utf8);
    // Says what is wrong with one entry's image, once for the entry: both
    // halves of a spread come from one file.
    void TellOnce(const std::string& path, const std::string& utf8);
    // Whether slots up to `last` exist; once one does not, the rest of the
    // book is left out.
    bool Fits(int last);
    // Starts decoding the pages laid out, and waits for the first spread,
    // telling what could not be made of it. No page made from the book
    // counts as none laid out: then every page has been waited for.
    void AwaitFirstSpread();
    bool AnyPageMade() const;
    void DrawSettingScreen(bool banner = true);
    void ReportAfterLoading();

    Platform& machine_;
    TDrawScreen& screen_;
    TBook& book_;
    std::unique_ptr<std::istream>& textFile_;
    TBookLoad outcome_;
    int n_ = 0;
    std::optional<TPageEntry> held_;
    int malformedLines_ = 0;
    int firstMalformedLine_ = 0;
    std::string firstMalformedReason_;
    int leftOut_ = 0;
    bool full_ = false;
    std::string lastReportedPath_;
    // Every page path of this load is resolved through it, each folder
    // listed once; the decoding workers share it.
    std::shared_ptr<TPathResolver> resolver_ = std::make_shared<TPathResolver>();
    // The images laid out, in the order of their first pages, and where
    // each path is among them.
    std::vector<TPlannedImage> images_;
    std::map<std::string, std::size_t> imageOf_;
};

void BookLoader::Tell(const std::string& utf8) {
    machine_.MessageBox(utf8, "Folivo", MessageIcon::None, MessageButtons::Ok);
}

void BookLoader::TellOnce(const std::string& path, const std::string& utf8) {
    if (path != lastReportedPath_) Tell(utf8);
    lastReportedPath_ = path;
}

bool BookLoader::Fits(int last) {
    if (!full_ && last < TDrawScreen::kPageSlots) return true;
    full_ = true;
    ++leftOut_;
    return false;
}

bool BookLoader::Plan(int i, TRect rect, const std::string& path, int x, int y, int right, int bottom, bool whole) {
    book_.SetPage(i, rect);
    if (!resolver_->FileExists(path)) return false;
    if (!TDrawScreen::PageSizePossible(right, bottom)) {
        TellOnce(path, ImpossiblePageText(path, right, bottom));
        return false;
    }
    auto [at, added] = imageOf_.try_emplace(path, images_.size());
    if (added) images_.push_back({path, 0.0, 0.0, {}});
    TPlannedImage& image = images_[at->second];
    // One picture serves every page of an image, so it is decoded as large
    // as the largest of them needs: no page needs more pixels than half the
    // screen wide and the screen high.
    const auto scale = [](double room, int size) { return size > room ? room / size : 1.0; };
    image.scaleX = std::max(image.scaleX, scale(screen_.Width() / 2, rect.Right - rect.Left));
    image.scaleY = std::max(image.scaleY, scale(screen_.Height(), rect.Bottom - rect.Top));
    image.pages.push_back({i, x, y, right, bottom, whole, book_.PageNumber(i)});
    return true;
}

// Right-reading and generic books: entries take consecutive slots, a spread
// two of them, its left page first.
void BookLoader::RightReading(const TPageEntry& e) {
    const std::string& p = e.Path;
    const TEntryPages pages = book_.PagesOf(e);
    if (pages.IsSpread()) {
        if (!Fits(n_ + 1)) return;
        if (!Plan(n_, pages.Rects[0], p, 0, 0, e.Rect.Left, e.Rect.Bottom, false)) {
            if (!resolver_->FileExists(p)) Tell(cp932::ToUtf8ForDisplay(p) + kMissingImageText);
            return;
        }
        book_.JoinToNext(n_);
        ++n_;
        Plan(n_, pages.Rects[1], p, e.Rect.Left, 0, e.Rect.Right, e.Rect.Bottom, false);
        ++n_;
    } else {
        if (!Fits(n_)) return;
        if (!Plan(n_, pages.Rects[0], p, 0, 0, e.Rect.Right, e.Rect.Bottom, true)) {
            if (!resolver_->FileExists(p)) Tell(cp932::ToUtf8ForDisplay(p) + kMissingImageText);
            return;
        }
        ++n_;
    }
}

// Left-reading books: entries are paired, the earlier one held until its
// partner comes; the earlier page of a facing pair stands on the right. A
// missing image is told and left out, the first of a pair or the second,
// as a right-reading book leaves it out: the next entry takes its place.
void BookLoader::LeftReading(const TPageEntry& e) {
    if (!resolver_->FileExists(e.Path)) {
        Tell(cp932::ToUtf8ForDisplay(e.Path) + kMissingImageText);
        return;
    }
    if (!held_) {
        if (!Fits(n_ + 1)) return;
        held_ = e;
        ++n_;
        return;
    }
    const TPageEntry h = *held_;
    if (book_.PagesOf(h).IsSpread() && book_.PagesOf(e).IsSpread()) {
        if (!Fits(n_ + 2)) return;
        PlaceSpread(h, n_);
        n_ += 2;
        PlaceSpread(e, n_);
    } else {
        PlaceWhole(h, n_);
        PlaceWhole(e, n_ - 1);
    }
    held_.reset();
    ++n_;
}

// A left-reading spread fills a facing pair: its right part in the odd
// slot (the right-hand side), its left part in the even slot before it.
void BookLoader::PlaceSpread(const TPageEntry& e, int slot) {
    const TEntryPages pages = book_.PagesOf(e);
    book_.JoinToNext(slot - 1);
    Plan(slot, pages.Rects[1], e.Path, e.Rect.Left, 0, e.Rect.Right, e.Rect.Bottom, false);
    Plan(slot - 1, pages.Rects[0], e.Path, 0, 0, e.Rect.Left, e.Rect.Bottom, false);
}

// An entry of a left-reading pair shown whole, as its own rectangle.
void BookLoader::PlaceWhole(const TPageEntry& e, int slot) {
    Plan(slot, e.Rect, e.Path, e.Rect.Left, e.Rect.Top, e.Rect.Right, e.Rect.Bottom, true);
}

// The last entry of a left-reading book with no partner: its slots were
// reserved when it was held.
void BookLoader::PlaceHeldAlone() {
    const TPageEntry h = *held_;
    if (book_.PagesOf(h).IsSpread()) {
        PlaceSpread(h, n_);
    } else {
        PlaceWhole(h, n_);
    }
    held_.reset();
}

void BookLoader::ReportAfterLoading() {
    if (leftOut_ > 0)
        Tell("ページが多すぎます。" + std::to_string(TDrawScreen::kPageSlots) + " ページを超えた " +
             std::to_string(leftOut_) + " 項目は読み込みませんでした");
    if (malformedLines_ > 0)
        Tell("読めない行が " + std::to_string(malformedLines_) + " 行ありました (最初は " +
             std::to_string(firstMalformedLine_) + " 行目: " + firstMalformedReason_ + ")");
}

// "NOW SETTING" over the title page while the book is laid out and the
// first spread is made: what is told meanwhile stands over it, never over
// a black window. Without the banner, the title page alone, behind a book
// that could not be opened.
void BookLoader::DrawSettingScreen(bool banner) {
    const int cx = screen_.Width() / 2, cy = screen_.Height() / 2;
    DrawBlack(screen_, {0, 0, screen_.Width(), screen_.Height()});
    DrawTitlePage(screen_);
    if (banner) DrawSheetPiece(screen_, screen_images::kNowSettingBanner, {cx - 128, cy + 60, cx + 96, cy + 135});
    PresentFrame(screen_);
}

bool BookLoader::AnyPageMade() const {
    return std::any_of(screen_.PageSurface.begin(), screen_.PageSurface.end(),
                       [](const std::unique_ptr<Surface>& page) { return page != nullptr; });
}

void BookLoader::AwaitFirstSpread() {
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 4);
    screen_.AwaitPages(std::make_unique<TPageArrivals>(screen_, std::move(images_), resolver_, threads, 8));
    DrawSettingScreen();
    const auto idle = [this] { machine_.ProcessMessages(); };
    screen_.WaitForPages(
        [this] { return !screen_.PagePending(0) && !screen_.PagePending(1) && AnyPageMade(); }, idle);
    if (TellPageFailures(machine_, screen_)) throw NoMemoryForAPage{};
}

void BookLoader::Handle(const TPageEntry& e) {
    lastReportedPath_.clear();
    if (full_) {
        ++leftOut_;
    } else if (book_.IsLeftReading()) {
        LeftReading(e);
    } else {
        RightReading(e);
    }
}

TBookLoad BookLoader::Run(std::string_view path) {
    book_.LastPage = 0;
    Result<std::ifstream> opened = OpenWinFile(path);
    if (!opened) {
        DrawSettingScreen(false);
        Tell("ロ－ドに失敗! 指定された場所にファイルがありません");
        return outcome_;
    }
    textFile_ = std::make_unique<std::ifstream>(std::move(opened).value());
    DrawSettingScreen();

    // Nothing of the book before (or of the bookshelf's covers) is left in a
    // slot this book does not fill.
    book_.Begin(path);
    // The pages let go here become the new book's pages, in memory already
    // touched, rather than going back to the system.
    const PixelMemoryReuse reuse;
    screen_.ReleasePages();

    // A blank line (such as an extra line end at the end of the file) is
    // passed over without a word.
    std::vector<TBookLine> lines;
    int number = 0;
    while (std::optional<std::string> piece = ReadLinePiece(*textFile_, kBookLineCapacity)) {
        ++number;
        const std::string_view line = TrimLine(*piece);
        if (!line.empty()) lines.push_back({number, ParseEntryLine(line)});
    }
    textFile_.reset();

    for (const TBookLine& line : lines) {
        if (!line.entry) {
            if (malformedLines_++ == 0) {
                firstMalformedLine_ = line.number;
                firstMalformedReason_ = line.entry.error().message;
            }
        } else {
            Handle(*line.entry);
        }
        machine_.ProcessMessages();
    }
    if (book_.IsLeftReading() && held_) PlaceHeldAlone();
    book_.LastPage = n_ - 1;
    book_.FingerprintLoadedPages();

    if (!images_.empty()) AwaitFirstSpread();
    ReportAfterLoading();
    // A book of which no page could be made is not read: reading it would
    // show nothing, with no way back but the menu.
    if (!AnyPageMade()) {
        screen_.ReleasePages();
        Tell("表示できるページがありません。タイトルに戻ります");
        return outcome_;
    }
    outcome_.Loaded = true;
    outcome_.PageShown = true;
    return outcome_;
}

}  // namespace

bool TellPageFailures(Platform& machine, TDrawScreen& screen) {
    for (const std::string& failure : screen.TakePageFailures())
        machine.MessageBox(failure, "Folivo", MessageIcon::None, MessageButtons::Ok);
    return TellPageMemoryRanOut(machine, screen);
}

bool TellPageMemoryRanOut(Platform& machine, TDrawScreen& screen) {
    // The pages that failed while the book is read show why in their
    // places, where the reader meets them; a box would take a key meant
    // for a turn.
    screen.TakePageFailures();
    if (!screen.PageMemoryRanOut()) return false;
    // A page the machine has no memory for: the book cannot be shown.
    machine.MessageBox("読み込み失敗！", "Folivo", MessageIcon::None, MessageButtons::Ok);
    return true;
}

TBookLoad LoadBook(const TBookLoading& parts, std::string_view path) {
    // The first spread is shown as soon as it is made; nothing animates
    // here.
    struct Unpaced {
        Platform& machine;
        explicit Unpaced(Platform& m) : machine(m) { machine.SetPacedPresents(false); }
        ~Unpaced() { machine.SetPacedPresents(true); }
    } unpaced(parts.machine);
    // The book file is closed however the load ends.
    struct CloseBook {
        std::unique_ptr<std::istream>& file;
        ~CloseBook() { file.reset(); }
    } close{parts.TextFile};
    try {
        return BookLoader(parts).Run(path);
    } catch (const NoMemoryForAPage&) {
        return {.OutOfMemory = true};
    }
}

}  // namespace folivo
