#include "viewer/library/CoverCache.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <system_error>
#include <utility>

#include "core/book/LineText.h"
#include "core/book/PageEntry.h"
#include "core/image/DecodePause.h"
#include "core/locate/PathResolver.h"
#include "viewer/library/Covers.h"
#include "viewer/library/ThreadPriority.h"

namespace folivo {

namespace {

// The decodes ahead are never given up, only paused.
constexpr bool kNeverGivenUp = false;

std::optional<TPageEntry> ReadEntry(std::istream& file) {
    std::optional<std::string> piece = ReadLinePiece(file, kBookLineCapacity);
    if (!piece) return std::nullopt;
    Result<TPageEntry> entry = ParseEntryLine(TrimLine(*piece));
    if (!entry) return std::nullopt;
    return std::move(entry).value();
}

// How far a picture may be shrunk: every cover cut from it keeps at least
// the box's pixels across its rectangle.
struct Shrink {
    double x = 0.0, y = 0.0;
    void Fit(const TRect& r) {
        auto scale = [](int box, int size) { return size > box ? static_cast<double>(box) / size : 1.0; };
        x = std::max(x, scale(kCoverWidth, r.Right - r.Left));
        y = std::max(y, scale(kCoverHeight, r.Bottom - r.Top));
    }
};

}  // namespace

bool CoverPossible(const TRect& r) { return r.Left >= 0 && r.Top >= 0 && r.Left < r.Right && r.Top < r.Bottom; }

std::vector<TCoverPage> PlanCovers(TPathResolver& resolver, std::string_view bookPath) {
    std::vector<TCoverPage> pages;
    Result<std::ifstream> opened = resolver.OpenFile(bookPath);
    if (!opened) return pages;
    std::ifstream& file = opened.value();
    for (int slot = 0; slot < 2; ++slot) {
        std::optional<TPageEntry> entry = ReadEntry(file);
        if (!entry) continue;
        const TRect& r = entry->Rect;
        const std::string& path = entry->Path;
        // Whatever the kind of the book, a first line with a left edge is a
        // spread: its halves are the two covers.
        if (slot == 0 && r.Left > 0) {
            pages.push_back({0, {0, 0, r.Left, r.Bottom}, path, 0, 0, r.Left, r.Bottom});
            pages.push_back({1, r, path, r.Left, 0, r.Right, r.Bottom});
            break;
        }
        pages.push_back({slot, r, path, r.Left, r.Top, r.Right, r.Bottom});
    }
    return pages;
}

std::vector<TCoverPicture> PicturesOf(const std::vector<TCoverPage>& pages) {
    std::vector<TCoverPicture> pictures;
    for (const TCoverPage& page : pages) {
        if (!CoverPossible(page.row)) continue;
        auto same = [&page](const TCoverPicture& picture) { return picture.path == page.path; };
        if (std::any_of(pictures.begin(), pictures.end(), same)) continue;
        Shrink shrink;
        for (const TCoverPage& other : pages)
            if (other.path == page.path && CoverPossible(other.row)) shrink.Fit(other.row);
        pictures.push_back({page.path, shrink.x, shrink.y});
    }
    return pictures;
}

std::optional<TFileStamp> StampOf(TPathResolver& resolver, std::string_view windowsPath) {
    Result<TResolvedLocation> file = resolver.Resolve(windowsPath);
    if (!file) return std::nullopt;
    const std::filesystem::path& host = file->Host();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(host, error);
    if (error) return std::nullopt;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(host, error);
    if (error) return std::nullopt;
    return TFileStamp{size, written};
}

bool TCoverCache::Book::Decoded() const {
    return plan == Progress::Done &&
           std::all_of(pictures.begin(), pictures.end(), [](const Picture& p) { return p.progress == Progress::Done; });
}

std::size_t TCoverCache::Book::Bytes() const {
    std::size_t bytes = 0;
    for (const Picture& p : pictures)
        if (p.picture)
            bytes += static_cast<std::size_t>(p.picture->pixels.Width()) *
                     static_cast<std::size_t>(p.picture->pixels.Height()) * 4;
    return bytes;
}

TCoverCache::TCoverCache(Decoder decode, TCoverWorkers workers, TPathResolver& resolver)
    : decode_(std::move(decode)), workers_(workers), resolver_(resolver) {
    for (int i = 0; i < std::max(workers_.ahead, workers_.pointed > 0 ? 0 : 1); ++i)
        aheadThreads_.emplace_back([this] { Work(workers_.aheadStepsBack, workers_.aheadPauses); });
}

TCoverCache::~TCoverCache() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wanted_.clear();
        pointed_.reset();
    }
    changed_.notify_all();
    for (std::thread& thread : aheadThreads_) thread.join();
    // No thread is started or let go of once stopping.
    for (Hurrier& hurrier : hurriers_) hurrier.thread.join();
}

void TCoverCache::Want(const std::vector<std::string>& books, const std::optional<std::string>& pointed) {
    {
        std::lock_guard lock(mutex_);
        wanted_.clear();
        pointed_ = pointed;
        ++clock_;
        auto add = [this](const std::string& path) {
            if (std::find(wanted_.begin(), wanted_.end(), path) != wanted_.end()) return;
            wanted_.push_back(path);
            auto [it, added] = books_.try_emplace(path);
            if (added) it->second.generation = ++generations_;
            it->second.used = clock_;
        };
        if (pointed) add(*pointed);
        pointedGeneration_ = pointed ? books_.at(*pointed).generation : 0;
        for (const std::string& path : books) add(path);
        Trim();
        Hurry(true);
    }
    changed_.notify_all();
}

// Books not asked for now go: first those not decoded (their work is
// given up), then the least recently used beyond what is held.
void TCoverCache::Trim() {
    auto wanted = [this](const std::string& path) {
        return std::find(wanted_.begin(), wanted_.end(), path) != wanted_.end();
    };
    std::erase_if(books_, [&](const auto& book) { return !book.second.Decoded() && !wanted(book.first); });
    for (;;) {
        std::size_t bytes = 0;
        auto oldest = books_.end();
        for (auto it = books_.begin(); it != books_.end(); ++it) {
            bytes += it->second.Bytes();
            if (!wanted(it->first) && (oldest == books_.end() || it->second.used < oldest->second.used)) oldest = it;
        }
        if (oldest == books_.end() || (books_.size() <= kHeldBooks && bytes <= kHeldBytes)) return;
        books_.erase(oldest);
    }
}

std::optional<TDecodedCovers> TCoverCache::Ready(const std::string& book) {
    const std::optional<TFileStamp> bookStamp = StampOf(resolver_, book);
    TDecodedCovers covers;
    std::vector<std::pair<std::string, std::optional<TFileStamp>>> stamps;  // in the book's order
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        auto it = books_.find(book);
        if (it == books_.end()) return std::nullopt;
        Book& held = it->second;
        if (held.plan == Progress::Done && held.stamp != bookStamp) {
            // Written since its lines were read: read again from the start.
            books_.erase(it);
            return std::nullopt;
        }
        if (!held.Decoded()) return std::nullopt;
        held.used = ++clock_;
        generation = held.generation;
        covers.pages = held.pages;
        for (const Picture& p : held.pictures) {
            covers.pictures.emplace(p.wanted.path, p.picture);
            stamps.emplace_back(p.wanted.path, p.stamp);
        }
    }
    // A picture written since it was decoded is decoded again.
    std::vector<std::size_t> stale;
    for (std::size_t i = 0; i < stamps.size(); ++i)
        if (StampOf(resolver_, stamps[i].first) != stamps[i].second) stale.push_back(i);
    if (stale.empty()) return covers;
    {
        std::lock_guard lock(mutex_);
        auto it = books_.find(book);
        if (it != books_.end() && it->second.generation == generation)
            for (std::size_t s : stale)
                it->second.pictures[s] = Picture{.wanted = it->second.pictures[s].wanted};
    }
    changed_.notify_all();
    return std::nullopt;
}

bool TCoverCache::DecodedLocked(const std::string& book) const {
    auto it = books_.find(book);
    return it != books_.end() && it->second.Decoded();
}

bool TCoverCache::WaitFor(const std::string& book, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The book's lines may have been read by a thread that may not start
    // the threads for its pictures: this one does.
    return changed_.wait_for(lock, timeout, [&] {
        Hurry(true);
        return DecodedLocked(book);
    });
}

bool TCoverCache::WaitForAll(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return std::all_of(wanted_.begin(), wanted_.end(), [&](const std::string& b) { return DecodedLocked(b); });
    });
}

int TCoverCache::Decodes() const {
    std::lock_guard lock(mutex_);
    return decodes_;
}

// The first thing waiting, in the order the books are wanted: a book's
// lines first, then its pictures one by one, so that both pictures of the
// first book are decoded side by side. While the book pointed at has
// threads of its own, nothing begins before its covers are decoded.
std::optional<TCoverCache::Job> TCoverCache::NextJob() {
    if (workers_.pointed > 0 && !noThreadToSpare_ && pointed_ && !DecodedLocked(*pointed_)) return std::nullopt;
    for (const std::string& path : wanted_) {
        auto it = books_.find(path);
        if (it == books_.end()) continue;
        Book& book = it->second;
        if (book.plan == Progress::Waiting) {
            book.plan = Progress::Working;
            return Job{path, book.generation, -1, {}};
        }
        if (book.plan != Progress::Done) continue;
        for (std::size_t i = 0; i < book.pictures.size(); ++i) {
            Picture& picture = book.pictures[i];
            if (picture.progress != Progress::Waiting) continue;
            picture.progress = Progress::Working;
            return Job{path, book.generation, static_cast<int>(i), picture.wanted};
        }
    }
    return std::nullopt;
}

// The next piece of the book pointed at still waiting; one a thread ahead
// has begun is left to it.
std::optional<TCoverCache::Job> TCoverCache::NextPointedJob() const {
    if (!pointed_) return std::nullopt;
    auto it = books_.find(*pointed_);
    if (it == books_.end()) return std::nullopt;
    const Book& book = it->second;
    if (book.plan == Progress::Waiting) return Job{*pointed_, book.generation, -1, {}};
    if (book.plan != Progress::Done) return std::nullopt;
    for (std::size_t i = 0; i < book.pictures.size(); ++i)
        if (book.pictures[i].progress == Progress::Waiting)
            return Job{*pointed_, book.generation, static_cast<int>(i), book.pictures[i].wanted};
    return std::nullopt;
}

// With the lock held: threads of their own for what the book pointed at
// still needs, as many as may run. A thread takes the priority of the one
// that starts it, so only a thread at normal priority starts them
// (`mayStart`). Threads that have finished are let go of first.
void TCoverCache::Hurry(bool mayStart) {
    if (stopping_) return;
    std::erase_if(hurriers_, [](Hurrier& hurrier) {
        if (!hurrier.done || hurrier.thread.get_id() == std::this_thread::get_id()) return false;
        // It touches nothing of the cache after saying it is done.
        hurrier.thread.join();
        return true;
    });
    while (mayStart) {
        const auto running =
            std::count_if(hurriers_.begin(), hurriers_.end(), [](const Hurrier& h) { return !h.done; });
        if (running >= workers_.pointed) return;
        std::optional<Job> job = NextPointedJob();
        if (!job) return;
        auto hurrier = hurriers_.insert(hurriers_.end(), Hurrier{.book = job->book});
        try {
            hurrier->thread = std::thread([this, hurrier, job = *job] { RunHurried(hurrier, job); });
        } catch (const std::system_error&) {
            // No thread to spare: the threads ahead do it, as the first of
            // their books.
            hurriers_.erase(hurrier);
            noThreadToSpare_ = true;
            changed_.notify_all();
            return;
        }
        ++hurrying_;
        Book& book = books_.at(job->book);
        if (job->picture < 0)
            book.plan = Progress::Working;
        else
            book.pictures[static_cast<std::size_t>(job->picture)].progress = Progress::Working;
    }
}

void TCoverCache::RunHurried(std::list<Hurrier>::iterator hurrier, const Job& job) {
    bool givenUp = false;
    const TDecodePauseScope giveUp([this, &job, &givenUp] { return !(givenUp = ForAnotherBook(job)); });
    std::unique_lock lock(mutex_);
    Do(job, lock, givenUp);
    --hurrying_;
    hurrier->done = true;
    // The book's lines are read: its pictures next.
    Hurry(true);
    lock.unlock();
    changed_.notify_all();
}

std::shared_ptr<const PagePicture> TCoverCache::DecodeCaught(const TCoverPicture& wanted) const {
    // A throw must not leave a worker (that would end the process): the
    // picture is one that could not be decoded.
    try {
        if (std::shared_ptr<const PagePicture> picture = decode_(wanted)) return picture;
    } catch (...) {
    }
    PagePicture failed;
    failed.outcome = PictureLoad::Undecoded;
    failed.reason = "画像を読めません";
    return std::make_shared<const PagePicture>(std::move(failed));
}

// With the lock held, which it lets go while it works: a book's lines read
// or a picture decoded, and kept unless the book was given up meanwhile.
// A decode given up (`givenUp` set while it ran) leaves its picture
// waiting.
void TCoverCache::Do(const Job& job, std::unique_lock<std::mutex>& lock, const bool& givenUp) {
    lock.unlock();
    // Each stamp is read before the file, so a file written meanwhile is
    // never held under its new stamp.
    if (job.picture < 0) {
        std::optional<TFileStamp> stamp = StampOf(resolver_, job.book);
        std::vector<TCoverPage> pages = PlanCovers(resolver_, job.book);
        lock.lock();
        auto it = books_.find(job.book);
        if (it == books_.end() || it->second.generation != job.generation) return;
        Book& book = it->second;
        book.stamp = stamp;
        book.pages = std::move(pages);
        for (TCoverPicture& wanted : PicturesOf(book.pages)) book.pictures.push_back(Picture{.wanted = std::move(wanted)});
        book.plan = Progress::Done;
    } else {
        std::optional<TFileStamp> stamp = StampOf(resolver_, job.wanted.path);
        std::shared_ptr<const PagePicture> picture = DecodeCaught(job.wanted);
        lock.lock();
        auto it = books_.find(job.book);
        if (givenUp) {
            if (it != books_.end() && it->second.generation == job.generation)
                it->second.pictures[static_cast<std::size_t>(job.picture)].progress = Progress::Waiting;
            return;
        }
        ++decodes_;
        if (it != books_.end() && it->second.generation == job.generation) {
            Picture& held = it->second.pictures[static_cast<std::size_t>(job.picture)];
            if (held.progress == Progress::Working) {
                held.progress = Progress::Done;
                held.stamp = stamp;
                held.picture = std::move(picture);
            }
        }
        Trim();
    }
}

// With the lock held: whether threads of their own are at work for the
// book pointed at now.
bool TCoverCache::PointedHurried() const {
    return std::any_of(hurriers_.begin(), hurriers_.end(),
                       [this](const Hurrier& h) { return !h.done && pointed_ && h.book == *pointed_; });
}

// Between the rows of a decode ahead: while threads of their own decode
// for the book pointed at, it waits, unless it is for that book itself.
// The cores are then the pointed book's alone.
bool TCoverCache::GiveWay(const Job& job) {
    if (hurrying_.load() == 0) return true;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopping_ || (pointed_ && *pointed_ == job.book) || !PointedHurried(); });
    return true;
}

// Between the rows of a decode for a book pointed at: whether another book
// is pointed at now whose covers are not all decoded. That decode is then
// given up at once, to leave its thread and its core to the other book's;
// its picture waits to be decoded again if its book is still wanted.
bool TCoverCache::ForAnotherBook(const Job& job) {
    if (pointedGeneration_.load() == job.generation) return false;
    std::lock_guard lock(mutex_);
    return pointed_ && *pointed_ != job.book && !DecodedLocked(*pointed_);
}

void TCoverCache::Work(bool stepBack, bool pause) {
    if (stepBack) (void)StepBackThisThread();
    std::optional<Job> job;
    std::optional<TDecodePauseScope> giveWay;
    if (pause) giveWay.emplace([this, &job] { return GiveWay(*job); });
    std::unique_lock lock(mutex_);
    for (;;) {
        job.reset();
        changed_.wait(lock, [&] { return stopping_ || (job = NextJob()); });
        if (stopping_) return;
        Do(*job, lock, kNeverGivenUp);
        // The book pointed at may have its lines now.
        Hurry(!stepBack);
        lock.unlock();
        changed_.notify_all();
        lock.lock();
    }
}

}  // namespace folivo
