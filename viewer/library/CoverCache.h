#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "viewer/graphics/Rect.h"
#include "viewer/load/PagePicture.h"

namespace folivo {

class TPathResolver;

// One cover of a book: its slot, the page table row the shelf shows it by,
// the picture it is cut from and the part of it LoadPage copies.
struct TCoverPage {
    int slot = 0;
    TRect row;
    std::string path;
    int x = 0, y = 0, right = 0, bottom = 0;
};

// A picture to decode for a book's covers, and how far it may be shrunk.
struct TCoverPicture {
    std::string path;
    double scaleX = 1.0, scaleY = 1.0;
};

// The covers the first lines of a book file (Windows path) give; none when
// it cannot be read. A first line that is a spread gives both covers, its
// halves; otherwise the first two lines give one each, and a line that
// cannot be read or parsed gives none.
std::vector<TCoverPage> PlanCovers(TPathResolver& resolver, std::string_view bookPath);
// Whether a cover's rectangle can be cut at all.
bool CoverPossible(const TRect& r);
// The pictures those covers are cut from, each once, shrunk as far as
// every cover cut from it still keeps the box's pixels.
std::vector<TCoverPicture> PicturesOf(const std::vector<TCoverPage>& pages);

// The size and the time a file was last written, read before its contents
// so that a later change is always seen; nothing for a file not there.
struct TFileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    bool operator==(const TFileStamp&) const = default;
};
std::optional<TFileStamp> StampOf(TPathResolver& resolver, std::string_view windowsPath);

// A book's covers decoded: the pages to put in place and their pictures.
struct TDecodedCovers {
    std::vector<TCoverPage> pages;
    std::map<std::string, std::shared_ptr<const PagePicture>> pictures;  // by path
};

// Who decodes a shelf's covers.
struct TCoverWorkers {
    // Threads that decode the books in view ahead, in the order asked for.
    int ahead = 2;
    // Whether those run at a lower priority, giving way to the threads at
    // normal priority (those of the book pointed at above all).
    bool aheadStepsBack = true;
    // Whether those also pause between a picture's rows while threads of
    // their own decode the book pointed at.
    bool aheadPauses = true;
    // How many decodes for books pointed at may run at once on threads of
    // their own, at normal priority, whatever the threads ahead are doing
    // (one for a book's lines, then one a picture). None leaves the book
    // pointed at to the threads ahead, as the first of their books.
    int pointed = 2;
};

// The covers of the books the shelf has in view, decoded at box size in
// the background, in the order asked for, and kept by book path with the
// stamps of the book file and of its pictures, so that a book or a picture
// written since is decoded again rather than shown stale. The book pointed
// at goes before everything: its decodes start at once on threads of
// their own, even while the threads ahead are busy, and nothing more is
// begun ahead until its covers are decoded. Meanwhile JPEG decodes ahead
// pause between rows, and those for a book pointed at before are given up
// (other pictures cannot be stopped half way: a book pointed at waits for
// the threads they hold). At most
// kHeldBooks books (about 40 × 2 covers of 130 × 205 pixels, 8 MB) and
// kHeldBytes are held; books no longer asked for go first, the least
// recently used first, and one not yet decoded goes as soon as it is no
// longer asked for.
class TCoverCache {
public:
    using Decoder = std::function<std::shared_ptr<const PagePicture>(const TCoverPicture&)>;
    static constexpr std::size_t kHeldBooks = 40;
    static constexpr std::size_t kHeldBytes = 32u << 20;

    // Book files and the stamps of pictures are found through `resolver`,
    // which the threads share and which outlives the cache.
    TCoverCache(Decoder decode, TCoverWorkers workers, TPathResolver& resolver);
    // Work not begun is dropped; decodes running are waited for.
    ~TCoverCache();
    TCoverCache(const TCoverCache&) = delete;
    TCoverCache& operator=(const TCoverCache&) = delete;

    // The books to decode, first the first, and the book pointed at (first
    // of all); whatever was asked for before and is not among them is
    // given up unless it is decoded already.
    void Want(const std::vector<std::string>& books, const std::optional<std::string>& pointed = std::nullopt);
    // This book's covers when they are decoded and still those of its
    // files; otherwise nothing, and the covers of a file written since are
    // decoded again once the book is wanted.
    std::optional<TDecodedCovers> Ready(const std::string& book);
    // Waits at most `timeout` until this book's covers are decoded, or
    // (with no book) those of every book wanted; whether they are.
    bool WaitFor(const std::string& book, std::chrono::milliseconds timeout);
    bool WaitForAll(std::chrono::milliseconds timeout);
    // How many pictures have been decoded so far.
    int Decodes() const;

private:
    enum class Progress { Waiting, Working, Done };
    struct Picture {
        TCoverPicture wanted;
        Progress progress = Progress::Waiting;
        std::optional<TFileStamp> stamp{};
        std::shared_ptr<const PagePicture> picture{};
    };
    struct Book {
        std::uint64_t generation = 0;
        Progress plan = Progress::Waiting;
        std::optional<TFileStamp> stamp;
        std::vector<TCoverPage> pages;
        std::vector<Picture> pictures;
        std::uint64_t used = 0;

        bool Decoded() const;
        std::size_t Bytes() const;
    };
    // What a thread does next: read a book's lines, or decode one of its
    // pictures (picture >= 0).
    struct Job {
        std::string book;
        std::uint64_t generation = 0;
        int picture = -1;
        TCoverPicture wanted;
    };
    // A thread doing one job for the book pointed at.
    struct Hurrier {
        std::string book;
        std::thread thread{};
        bool done = false;
    };

    std::optional<Job> NextJob();
    std::optional<Job> NextPointedJob() const;
    void Work(bool stepBack, bool pause);
    void Hurry(bool mayStart);
    void RunHurried(std::list<Hurrier>::iterator hurrier, const Job& job);
    bool GiveWay(const Job& job);
    bool ForAnotherBook(const Job& job);
    bool PointedHurried() const;
    void Do(const Job& job, std::unique_lock<std::mutex>& lock, const bool& givenUp);
    void Trim();
    bool DecodedLocked(const std::string& book) const;
    std::shared_ptr<const PagePicture> DecodeCaught(const TCoverPicture& picture) const;

    const Decoder decode_;
    const TCoverWorkers workers_;
    TPathResolver& resolver_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Book> books_;
    std::vector<std::string> wanted_;
    std::optional<std::string> pointed_;
    std::uint64_t generations_ = 0;
    std::uint64_t clock_ = 0;
    int decodes_ = 0;
    bool stopping_ = false;
    bool noThreadToSpare_ = false;
    std::vector<std::thread> aheadThreads_;
    std::list<Hurrier> hurriers_;
    // Threads of their own at work for books pointed at; read without the
    // lock between the rows of every other decode.
    std::atomic<int> hurrying_ = 0;
    // The generation of the book pointed at (0 for none), read without the
    // lock between the rows of every decode for a book pointed at.
    std::atomic<std::uint64_t> pointedGeneration_ = 0;
};

}  // namespace folivo
