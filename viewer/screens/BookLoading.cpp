#include "viewer/screens/BookLoading.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <string>

#include "core/book/FileKind.h"
#include "core/book/LineText.h"
#include "core/book/PageEntry.h"
#include "core/locate/PathResolver.h"
#include "core/fs/WinFiles.h"
#include "core/image/PixelMemory.h"
#include "core/text/Cp932.h"
#include "viewer/load/PagePrefetcher.h"
#include "viewer/screens/Furniture.h"

namespace folivo {

namespace {

const char* const kMissingImage = "が見つかりません スキップします！";

// Thrown where the machine has no memory for a page surface: the load stops
// there, and LoadBook says so.
struct NoMemoryForAPage {};

// A line of the book file that is not blank, and its number in the file.
struct TBookLine {
    int number;
    Result<TPageEntry> entry;
};

// One run of LoadBook: the page counter, the entry held for its partner in
// a left-reading book, and what is told to the user once the load is done.
class BookLoader {
public:
    explicit BookLoader(const TBookLoading& parts)
        : machine_(parts.machine), screen_(parts.screen), book_(parts.book), textFile_(parts.TextFile) {}

    TBookLoad Run(std::string_view path);

private:
    void Handle(const TPageEntry& e);
    // The images the book will ask for, in file order, each with how far it
    // may be shrunk: no page needs more pixels than half the screen wide and
    // the screen high.
    std::vector<PagePrefetcher::Image> PlanImages(const std::vector<TBookLine>& lines) const;
    void Done(const TPageEntry& e) {
        if (prefetcher_) prefetcher_->Done(e.Path);
    }

    void RightReading(const TPageEntry& e);
    void LeftReading(const TPageEntry& e);
    void PlaceHeldAlone();
    void PlaceSpread(const TPageEntry& e, int slot);
    void PlaceWhole(const TPageEntry& e, int slot);

    // Writes the rectangle into row i and decodes the image into page
    // surface i. False when the image is missing, cannot be decoded or
    // cannot give a page of that rectangle; the last two are reported here.
    // An entry shown whole (`whole`) is its picture's only use here, so a
    // picture no later entry needs becomes the page without a copy.
    bool Fill(int i, TRect rect, const std::string& path, int x, int y, int right, int bottom, bool whole);
    void Show(int i, const TPageEntry& e);
    void Tell(const std::string& utf8);
    // Says what is wrong with one entry's image, once for the entry: both
    // halves of a spread come from one file.
    void TellOnce(const std::string& path, const std::string& utf8);
    // Whether slots up to `last` exist; once one does not, the rest of the
    // book is left out.
    bool Fits(int last);
    void DrawSettingScreen();
    void Present() { PresentFrame(screen_); }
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
    int placed_ = 0;  // page surfaces filled
    // Every page path of this load is resolved through it, each folder
    // listed once; the prefetcher's workers share it.
    TPathResolver resolver_;
    std::unique_ptr<PagePrefetcher> prefetcher_;
    bool justHeld_ = false;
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

bool BookLoader::Fill(int i, TRect rect, const std::string& path, int x, int y, int right, int bottom, bool whole) {
    book_.SetPage(i, rect);
    try {
        const auto idle = [this] { machine_.ProcessMessages(); };
        std::shared_ptr<PagePicture> own = whole ? prefetcher_->TakeSole(path, idle) : nullptr;
        const TPageLoad load = own ? screen_.LoadPage(i, path, x, y, right, bottom, std::move(*own))
                                   : screen_.LoadPage(i, path, x, y, right, bottom, *prefetcher_->Take(path, idle));
        own.reset();
        switch (load) {
            case TPageLoad::Loaded:
                ++placed_;
                return true;
            case TPageLoad::Missing:
                return false;
            case TPageLoad::Impossible:
                TellOnce(path, cp932::ToUtf8ForDisplay(path) + ": 右端 " + std::to_string(right) + "・下端 " +
                                   std::to_string(bottom) + " ではページを作れません スキップします！");
                return false;
            case TPageLoad::NoSurface:
                // A page the machine has no memory for: the book cannot be
                // shown.
                Tell("読み込み失敗！");
                throw NoMemoryForAPage{};
        }
        return false;
    } catch (const TPageDecodeError& error) {
        TellOnce(path, error.what());
        return false;
    }
}

void BookLoader::Show(int i, const TPageEntry& e) {
    const int cx = screen_.Width() / 2, cy = screen_.Height() / 2;
    screen_.BlitPage(e.Rect.Left, e.Rect.Top, e.Rect.Right, e.Rect.Bottom, cx - 110, cy + 16, cx + 79, cy + 191, i);
    Present();
}

// Right-reading and generic books: entries take consecutive slots, a spread
// two of them, its left page first.
void BookLoader::RightReading(const TPageEntry& e) {
    const std::string& p = e.Path;
    const TEntryPages pages = book_.PagesOf(e);
    if (pages.IsSpread()) {
        if (!Fits(n_ + 1)) return;
        if (!Fill(n_, pages.Rects[0], p, 0, 0, e.Rect.Left, e.Rect.Bottom, false)) {
            if (!resolver_.FileExists(p)) Tell(cp932::ToUtf8ForDisplay(p) + kMissingImage);
            return;
        }
        Show(n_, e);
        book_.JoinToNext(n_);
        ++n_;
        Fill(n_, pages.Rects[1], p, e.Rect.Left, 0, e.Rect.Right, e.Rect.Bottom, false);
        Show(n_, e);
        ++n_;
    } else {
        if (!Fits(n_)) return;
        if (!Fill(n_, pages.Rects[0], p, 0, 0, e.Rect.Right, e.Rect.Bottom, true)) {
            if (!resolver_.FileExists(p)) Tell(cp932::ToUtf8ForDisplay(p) + kMissingImage);
            return;
        }
        Show(n_, e);
        ++n_;
    }
}

// Left-reading books: entries are paired, the earlier one held until its
// partner comes; the earlier page of a facing pair stands on the right.
void BookLoader::LeftReading(const TPageEntry& e) {
    if (!held_) {
        if (!resolver_.FileExists(e.Path)) {
            Tell(cp932::ToUtf8ForDisplay(e.Path) + kMissingImage);
            return;
        }
        if (!Fits(n_ + 1)) return;
        held_ = e;
        justHeld_ = true;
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
    Done(h);
    held_.reset();
    ++n_;
}

// A left-reading spread fills a facing pair: its right part in the odd
// slot (the right-hand side), its left part in the even slot before it.
void BookLoader::PlaceSpread(const TPageEntry& e, int slot) {
    const TEntryPages pages = book_.PagesOf(e);
    book_.JoinToNext(slot - 1);
    Fill(slot, pages.Rects[1], e.Path, e.Rect.Left, 0, e.Rect.Right, e.Rect.Bottom, false);
    Show(slot, e);
    Fill(slot - 1, pages.Rects[0], e.Path, 0, 0, e.Rect.Left, e.Rect.Bottom, false);
    Show(slot - 1, e);
}

// An entry of a left-reading pair shown whole, as its own rectangle.
void BookLoader::PlaceWhole(const TPageEntry& e, int slot) {
    Fill(slot, e.Rect, e.Path, e.Rect.Left, e.Rect.Top, e.Rect.Right, e.Rect.Bottom, true);
    Show(slot, e);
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
    Done(h);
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

// "NOW SETTING" over the title page, then each loaded page from the second
// on in the top-left corner, each covered in black once it has been shown.
void BookLoader::DrawSettingScreen() {
    const int cx = screen_.Width() / 2, cy = screen_.Height() / 2;
    DrawTitlePage(screen_);
    DrawSheetPiece(screen_, screen_images::kNowSettingBanner, {cx - 128, cy + 60, cx + 96, cy + 135});
    Present();
    for (int i = 1; i <= book_.LastPage; ++i) {
        screen_.BlitPage(0, 0, book_.Page(i).Right, book_.Page(i).Bottom, 0, 0, 100, 100, i);
        DrawBlack(screen_, {0, 0, 100, 100});
        Present();
    }
}

std::vector<PagePrefetcher::Image> BookLoader::PlanImages(const std::vector<TBookLine>& lines) const {
    const double halfWidth = screen_.Width() / 2, height = screen_.Height();
    auto scale = [](double room, int size) { return size > room ? room / size : 1.0; };
    std::vector<PagePrefetcher::Image> images;
    for (const TBookLine& line : lines) {
        if (!line.entry) continue;
        const TPageEntry& e = *line.entry;
        // A spread may be shown as its two halves or, paired with a single
        // page in a left-reading book, as its right part alone.
        PagePrefetcher::Image image{e.Path, 0.0, 0.0, 1};
        for (const TRect& r : book_.PagesOf(e)) {
            image.scaleX = std::max(image.scaleX, scale(halfWidth, r.Right - r.Left));
            image.scaleY = std::max(image.scaleY, scale(height, r.Bottom - r.Top));
        }
        images.push_back(image);
    }
    return images;
}

void BookLoader::Handle(const TPageEntry& e) {
    justHeld_ = false;
    lastReportedPath_.clear();
    if (full_) {
        ++leftOut_;
    } else if (book_.IsLeftReading()) {
        LeftReading(e);
    } else {
        RightReading(e);
    }
    // A held entry is let go when its pair is placed.
    if (!justHeld_) Done(e);
}

TBookLoad BookLoader::Run(std::string_view path) {
    book_.LastPage = 0;
    Result<std::ifstream> opened = OpenWinFile(path);
    if (!opened) {
        Tell("ロ－ドに失敗! 指定された場所にファイルがありません");
        return outcome_;
    }
    textFile_ = std::make_unique<std::ifstream>(std::move(opened).value());

    // Nothing of the book before (or of the bookshelf's covers) is left in a
    // slot this book does not fill.
    book_.Begin(path);
    // The pages let go here become the new book's pages, in memory already
    // touched, rather than going back to the system.
    const PixelMemoryReuse reuse;
    screen_.ReleasePages();

    // Every line is read first, so the workers know what to decode ahead.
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
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 4);
    prefetcher_ = std::make_unique<PagePrefetcher>(PlanImages(lines), screen_.PlugIns(), resolver_, threads, 8);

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
    prefetcher_.reset();
    book_.LastPage = n_ - 1;
    book_.FingerprintLoadedPages();

    ReportAfterLoading();
    // A book of which no page could be made is not read: reading it would
    // show nothing, with no way back but the menu.
    if (placed_ == 0) {
        Tell("表示できるページがありません。タイトルに戻ります");
        return outcome_;
    }
    DrawSettingScreen();
    outcome_.Loaded = true;
    outcome_.PageShown = true;
    return outcome_;
}

}  // namespace

TBookLoad LoadBook(const TBookLoading& parts, std::string_view path) {
    // Previews come as fast as pages arrive; nothing animates here.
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
