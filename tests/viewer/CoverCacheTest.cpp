#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BookFixture.h"
#include "core/book/PageEntry.h"
#include "core/image/DecodePause.h"
#include "viewer/library/Covers.h"

namespace folivo {
namespace {

using namespace std::chrono_literals;
using testing::BookFixture;
namespace fs = std::filesystem;

// Decodes as the shelf does, but lets a test hold the decodes back at
// their start (all, or those of the pictures it names) and see which
// pictures were decoded, in order.
class HeldDecoder {
public:
    explicit HeldDecoder(TSusiePlugIn& plugIns, std::function<bool(const std::string&)> held = {})
        : plugIns_(plugIns), held_(std::move(held)) {}

    TCoverCache::Decoder Decoder() {
        return [this](const TCoverPicture& picture) {
            {
                std::unique_lock lock(mutex_);
                started_.push_back(picture.path);
                changed_.notify_all();
                if (!held_ || held_(picture.path)) changed_.wait(lock, [this] { return open_; });
            }
            return std::make_shared<const PagePicture>(
                DecodePagePicture(picture.path, plugIns_, picture.scaleX, picture.scaleY));
        };
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool WaitForStarts(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return started_.size() >= count; });
    }
    std::vector<std::string> Started() {
        std::lock_guard lock(mutex_);
        return started_;
    }

    // Opens the decoder when the test ends, however it ends, before the
    // loader declared ahead of it waits for its decodes.
    struct OpenAtEnd {
        HeldDecoder& decoder;
        ~OpenAtEnd() { decoder.Open(); }
    };

private:
    TSusiePlugIn& plugIns_;
    std::function<bool(const std::string&)> held_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> started_;
    bool open_ = false;
};

class CoverCacheTest : public ::testing::Test {
public:
    // A book of one page, a picture of one colour named after the book.
    std::string Book(const std::string& name, std::uint32_t colour) {
        return f.Book(name + ".folvR",
                      {FormatEntryLine({0, 0, 40, 60, f.Picture(name + ".bmp", 40, 60, colour, colour)})});
    }
    TDrawScreen& Screen() { return TForm1TestAccess::Screen(f.form); }
    // Moves a file's time on, as a later save would.
    void Touch(const std::string& relative) {
        const fs::path file = f.tree.Root() / relative;
        fs::last_write_time(file, fs::last_write_time(file) + 10s);
    }

    BookFixture f;
};

TEST_F(CoverCacheTest, CoversDecodedAheadGoIntoPlaceAtOnceWithoutAnotherDecode) {
    const std::string a = Book("a", 0xFF0000), b = Book("b", 0x00FF00), c = Book("c", 0x0000FF);
    TCoverLoader loader(Screen(), TForm1TestAccess::Book(f.form));
    loader.Prefetch({a, b, c}, 1);
    ASSERT_TRUE(loader.Prefetched(10s));
    EXPECT_EQ(loader.Decodes(), 3);
    for (const auto& [path, colour] : {std::pair{b, 0x00FF00u}, {c, 0x0000FFu}, {a, 0xFF0000u}, {b, 0x00FF00u}}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(loader.Start(path), (TCoverMissing{0, -1}));
        EXPECT_FALSE(loader.Coming());
        EXPECT_EQ(f.Colour(0, 20, 30), colour);
        EXPECT_FALSE(f.Filled(1));
    }
    EXPECT_EQ(loader.Decodes(), 3);
}

// A book or a picture written after its covers were decoded is read and
// decoded again; what is unchanged comes from the cache.
TEST_F(CoverCacheTest, AFileWrittenSinceItsCoversWereDecodedIsDecodedAgain) {
    struct Case {
        const char* what;
        std::function<void(CoverCacheTest&)> change;
        TCoverMissing expected;
        std::uint32_t colour;
    } cases[] = {
        {"nothing", [](CoverCacheTest&) {}, {0, -1}, 0xFF0000},
        {"the book now names another picture, as long a line, later",
         [](CoverCacheTest& t) {
             t.f.Picture("m0.bmp", 40, 60, 0x00FF00, 0x00FF00);
             t.f.Book("n.folvR", {FormatEntryLine({0, 0, 40, 60, "d:\\pages\\m0.bmp"})});
             t.Touch("n.folvR");
         },
         {0, -1},
         0x00FF00},
        {"its picture written again, as large, later",
         [](CoverCacheTest& t) {
             t.f.Picture("n0.bmp", 40, 60, 0x0000FF, 0x0000FF);
             t.Touch("pages/n0.bmp");
         },
         {0, -1},
         0x0000FF},
        {"its picture removed",
         [](CoverCacheTest& t) { fs::remove(t.f.tree.Root() / "pages" / "n0.bmp"); },
         {-1, -1},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string book =
            f.Book("n.folvR", {FormatEntryLine({0, 0, 40, 60, f.Picture("n0.bmp", 40, 60, 0xFF0000, 0xFF0000)})});
        TCoverLoader loader(Screen(), TForm1TestAccess::Book(f.form));
        loader.Prefetch({book}, 0);
        ASSERT_TRUE(loader.Prefetched(10s));
        c.change(*this);
        std::optional<TCoverMissing> missing = loader.Start(book);
        const bool changed = c.colour != 0xFF0000;
        EXPECT_EQ(missing.has_value(), !changed);
        if (!missing) missing = loader.Finish(10s);
        EXPECT_EQ(missing, c.expected);
        EXPECT_EQ(f.Colour(0, 20, 30), c.colour);
        EXPECT_EQ(loader.Decodes(), changed ? 2 : 1);
    }
}

// Pointing at a book still being decoded, then at one decoded already:
// the second goes into place, and the first never reaches the surfaces.
TEST_F(CoverCacheTest, TheCachedBookPointedAtLastIsTheOneShown) {
    const std::string slow = Book("slow", 0xFF0000), ready = Book("ready", 0x00FF00);
    HeldDecoder decoder(Screen().PlugIns());
    TCoverLoader loader(Screen(), TForm1TestAccess::Book(f.form), decoder.Decoder());
    loader.Prefetch({ready}, 0);
    ASSERT_TRUE(decoder.WaitForStarts(1));
    EXPECT_EQ(loader.Start(slow), std::nullopt);
    decoder.Open();
    // Prefetched waits for the rows in view; the slow book is asked for too.
    ASSERT_TRUE(loader.Prefetched(10s));
    EXPECT_EQ(loader.Start(ready), (TCoverMissing{0, -1}));
    EXPECT_EQ(f.Colour(0, 20, 30), 0x00FF00u);
    EXPECT_FALSE(loader.Coming());
    EXPECT_EQ(loader.Finish(1s), std::nullopt);
    EXPECT_EQ(f.Colour(0, 20, 30), 0x00FF00u);
}

// One worker shows the order: the focus row, then outwards from it, the
// row below first; a book pointed at goes before all of them.
TEST_F(CoverCacheTest, RowsAreDecodedFromTheFocusOutwardsAndABookPointedAtFirst) {
    std::vector<std::string> rows;
    for (int i = 0; i < 7; ++i) rows.push_back(Book("r" + std::to_string(i), 0x102030u * (i + 1)));
    HeldDecoder decoder(Screen().PlugIns());
    TCoverLoader loader(Screen(), TForm1TestAccess::Book(f.form), decoder.Decoder(), TCoverWorkers{.ahead = 1});
    loader.Prefetch(rows, 2);
    ASSERT_TRUE(decoder.WaitForStarts(1));
    EXPECT_EQ(loader.Start(rows[5]), std::nullopt);
    decoder.Open();
    ASSERT_TRUE(loader.Prefetched(10s));
    auto picture = [](int i) { return "d:\\pages\\r" + std::to_string(i) + ".bmp"; };
    EXPECT_EQ(decoder.Started(), (std::vector<std::string>{picture(2), picture(5), picture(6), picture(4), picture(3),
                                                           picture(1), picture(0)}));
    EXPECT_EQ(loader.Finish(0ms), (TCoverMissing{0, -1}));
}

// A book of two pages, pictures of two colours named after the book.
std::string TwoPageBook(BookFixture& f, const std::string& name, std::uint32_t front, std::uint32_t back) {
    return f.Book(name + ".folvR", {FormatEntryLine({0, 0, 40, 60, f.Picture(name + "0.bmp", 40, 60, front, front)}),
                                    FormatEntryLine({0, 0, 40, 60, f.Picture(name + "1.bmp", 40, 60, back, back)})});
}

// The book pointed at goes before the decoding ahead, even with every
// thread ahead busy on books of the rows and more rows waiting: both its
// covers are decoded at once (each waits here until the other has begun)
// and shown while the rows' decodes are still held.
TEST_F(CoverCacheTest, TheBookPointedAtIsDecodedAtOnceWhileTheRowsAheadWait) {
    std::vector<std::string> rows;
    for (int i = 0; i < 6; ++i) rows.push_back(Book("row" + std::to_string(i), 0x808080));
    const std::string pointed = TwoPageBook(f, "pointed", 0xFF0000, 0x0000FF);
    std::mutex mutex;
    std::condition_variable bothBegun;
    int begun = 0;
    bool sideBySide = false;
    auto isRow = [](const std::string& path) { return path.find("\\row") != std::string::npos; };
    HeldDecoder rowsHeld(Screen().PlugIns(), isRow);
    TCoverCache::Decoder rowDecoder = rowsHeld.Decoder();
    TCoverLoader loader(Screen(), TForm1TestAccess::Book(f.form),
                        [&](const TCoverPicture& picture) -> std::shared_ptr<const PagePicture> {
                            if (isRow(picture.path)) return rowDecoder(picture);
                            {
                                std::unique_lock lock(mutex);
                                ++begun;
                                bothBegun.notify_all();
                                sideBySide = bothBegun.wait_for(lock, 10s, [&] { return begun >= 2; }) || sideBySide;
                            }
                            return std::make_shared<const PagePicture>(DecodePagePicture(
                                picture.path, Screen().PlugIns(), picture.scaleX, picture.scaleY));
                        });
    const HeldDecoder::OpenAtEnd opened{rowsHeld};
    loader.Prefetch(rows, 0);
    ASSERT_TRUE(rowsHeld.WaitForStarts(TCoverWorkers{}.ahead));
    EXPECT_EQ(loader.Start(pointed), std::nullopt);
    EXPECT_EQ(loader.Finish(10s), (TCoverMissing{0, 0}));
    EXPECT_TRUE(sideBySide);
    EXPECT_EQ(f.Colour(0, 20, 30), 0xFF0000u);
    EXPECT_EQ(f.Colour(1, 20, 30), 0x0000FFu);
    EXPECT_EQ(rowsHeld.Started().size(), static_cast<std::size_t>(TCoverWorkers{}.ahead));
    rowsHeld.Open();
    ASSERT_TRUE(loader.Prefetched(10s));
}

// Decodes as the shelf does, the rows of the pictures it is told to count
// given first one at a time as the JPEG decoder gives them, with the pause
// between them; those it is told to hold wait first until opened. Counted
// decodes can be kept at their tenth row until let go.
class RowsCounted {
public:
    static constexpr int kRows = 400;
    using Choice = std::function<bool(const std::string&)>;
    RowsCounted(TSusiePlugIn& plugIns, Choice counted, Choice held, bool keptAtRowTen = false)
        : plugIns_(plugIns), counted_(std::move(counted)), held_(std::move(held)), keptAtRowTen_(keptAtRowTen) {}

    TCoverCache::Decoder Decoder() {
        return [this](const TCoverPicture& picture) {
            if (held_(picture.path)) {
                std::unique_lock lock(mutex_);
                ++heldBegun_;
                changed_.notify_all();
                changed_.wait(lock, [this] { return open_; });
            }
            if (counted_(picture.path))
                for (int row = 0; row < kRows; ++row) {
                    if (row == 10 && keptAtRowTen_) {
                        std::unique_lock lock(mutex_);
                        ++atRowTen_;
                        changed_.notify_all();
                        changed_.wait(lock, [this] { return letGo_; });
                    }
                    std::this_thread::sleep_for(100us);
                    ++rows;
                    if (!GoOnBetweenRows()) {
                        ++givenUp;
                        return std::make_shared<const PagePicture>(PagePicture{.outcome = PictureLoad::Undecoded});
                    }
                }
            return std::make_shared<const PagePicture>(
                DecodePagePicture(picture.path, plugIns_, picture.scaleX, picture.scaleY));
        };
    }
    bool WaitForHeld(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return heldBegun_ >= count; });
    }
    bool WaitAtRowTen(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return atRowTen_ >= count; });
    }
    void LetGo() {
        std::lock_guard lock(mutex_);
        letGo_ = true;
        changed_.notify_all();
    }
    bool WaitForRows(int count) {
        for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
             std::this_thread::sleep_for(1ms))
            if (rows >= count) return true;
        return false;
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    struct OpenAtEnd {
        RowsCounted& decoder;
        ~OpenAtEnd() {
            decoder.LetGo();
            decoder.Open();
        }
    };

    std::atomic<int> rows = 0, givenUp = 0;

private:
    TSusiePlugIn& plugIns_;
    Choice counted_, held_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const bool keptAtRowTen_;
    int heldBegun_ = 0, atRowTen_ = 0;
    bool open_ = false, letGo_ = false;
};

bool IsRow(const std::string& path) { return path.find("\\row") != std::string::npos; }

// While the book pointed at is decoded on threads of its own, the decodes
// ahead stop between two rows, whatever the priority of their threads,
// and go on to the end once its covers are decoded.
TEST_F(CoverCacheTest, DecodesAheadPauseBetweenRowsWhileTheBookPointedAtIsDecoded) {
    std::vector<std::string> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(Book("row" + std::to_string(i), 0x808080));
    const std::string pointed = TwoPageBook(f, "pointed", 0xFF0000, 0x0000FF);
    RowsCounted decoder(Screen().PlugIns(), IsRow, std::not_fn(IsRow));
    TCoverLoader loader(Screen(), TForm1TestAccess::Book(f.form), decoder.Decoder());
    const RowsCounted::OpenAtEnd opened{decoder};
    loader.Prefetch(rows, 0);
    ASSERT_TRUE(decoder.WaitForRows(2));
    EXPECT_EQ(loader.Start(pointed), std::nullopt);
    ASSERT_TRUE(decoder.WaitForHeld(2)) << "the pointed book's covers were not both begun";
    const int atPointing = decoder.rows;
    std::this_thread::sleep_for(100ms);
    // A thread ahead may be between a row and its pause.
    EXPECT_LE(decoder.rows, atPointing + TCoverWorkers{}.ahead) << "rows decoded ahead while the pointed book was";
    decoder.Open();
    EXPECT_EQ(loader.Finish(10s), (TCoverMissing{0, 0}));
    ASSERT_TRUE(loader.Prefetched(10s));
    EXPECT_EQ(decoder.rows, 4 * RowsCounted::kRows);
}

// The pointer moves on to another book while the covers of the book it
// pointed at are decoding: those are given up after their next row, the
// other book's covers are decoded on those threads at once and shown, and
// the first book's covers are decoded whole when it is pointed at again.
TEST_F(CoverCacheTest, ABookPointedAtBeforeGivesUpItsDecodesForTheBookPointedAtNow) {
    const std::string before = TwoPageBook(f, "before", 0x00FF00, 0x00FF00);
    const std::string now = TwoPageBook(f, "now", 0xFF0000, 0x0000FF);
    auto isBefore = [](const std::string& path) { return path.find("\\before") != std::string::npos; };
    RowsCounted decoder(Screen().PlugIns(), isBefore, std::not_fn(isBefore), true);
    TCoverLoader loader(Screen(), TForm1TestAccess::Book(f.form), decoder.Decoder());
    const RowsCounted::OpenAtEnd opened{decoder};
    EXPECT_EQ(loader.Start(before), std::nullopt);
    ASSERT_TRUE(decoder.WaitAtRowTen(2)) << "the first book's covers were not both begun";
    EXPECT_EQ(loader.Start(now), std::nullopt);
    decoder.LetGo();
    ASSERT_TRUE(decoder.WaitForHeld(2)) << "the covers of the book pointed at now were not both begun";
    EXPECT_EQ(decoder.givenUp, 2);
    EXPECT_EQ(decoder.rows, 2 * 11);
    decoder.Open();
    EXPECT_EQ(loader.Finish(10s), (TCoverMissing{0, 0}));
    EXPECT_EQ(f.Colour(0, 20, 30), 0xFF0000u);
    EXPECT_EQ(f.Colour(1, 20, 30), 0x0000FFu);
    EXPECT_EQ(loader.Start(before), std::nullopt);
    EXPECT_EQ(loader.Finish(10s), (TCoverMissing{0, 0}));
    EXPECT_EQ(f.Colour(0, 20, 30), 0x00FF00u);
    EXPECT_EQ(decoder.rows, 2 * 11 + 2 * RowsCounted::kRows);
    EXPECT_EQ(loader.Decodes(), 4);
}

// A decode ahead of a picture of the book pointed at does not pause while
// a thread of its own decodes that book's other picture.
TEST_F(CoverCacheTest, ADecodeAheadOfTheBookPointedAtGoesOnBesideItsOwnThreads) {
    const std::string pointed = TwoPageBook(f, "pointed", 0xFF0000, 0x0000FF);
    auto front = [](const std::string& path) { return path.find("pointed0") != std::string::npos; };
    RowsCounted decoder(Screen().PlugIns(), front, std::not_fn(front));
    TCoverLoader loader(Screen(), TForm1TestAccess::Book(f.form), decoder.Decoder(), TCoverWorkers{.ahead = 1});
    const RowsCounted::OpenAtEnd opened{decoder};
    loader.Prefetch({pointed}, 0);
    ASSERT_TRUE(decoder.WaitForRows(1));
    EXPECT_EQ(loader.Start(pointed), std::nullopt);
    ASSERT_TRUE(decoder.WaitForHeld(1)) << "the back cover was not begun on a thread of its own";
    EXPECT_TRUE(decoder.WaitForRows(RowsCounted::kRows)) << "the front cover's decode paused at row " << decoder.rows;
    decoder.Open();
    EXPECT_EQ(loader.Finish(10s), (TCoverMissing{0, 0}));
    EXPECT_EQ(f.Colour(0, 20, 30), 0xFF0000u);
    EXPECT_EQ(f.Colour(1, 20, 30), 0x0000FFu);
}

// A pointer that moves on while the covers of the book it first pointed
// at are being decoded: a book it crosses meanwhile is never decoded, and
// only the covers of the book it rests on reach the surfaces, then and
// after.
TEST_F(CoverCacheTest, APointerMovingOnQuicklyShowsOnlyTheBookItRestsOn) {
    const std::string a = TwoPageBook(f, "a", 0xFF0000, 0xFF0000), b = TwoPageBook(f, "b", 0x00FF00, 0x00FF00);
    const std::string c = TwoPageBook(f, "c", 0x0000FF, 0x0000FF);
    HeldDecoder decoder(Screen().PlugIns());
    TCoverLoader loader(Screen(), TForm1TestAccess::Book(f.form), decoder.Decoder());
    const HeldDecoder::OpenAtEnd opened{decoder};
    EXPECT_EQ(loader.Start(a), std::nullopt);
    ASSERT_TRUE(decoder.WaitForStarts(2));
    EXPECT_EQ(loader.Start(b), std::nullopt);
    EXPECT_EQ(loader.Start(c), std::nullopt);
    decoder.Open();
    EXPECT_EQ(loader.Finish(10s), (TCoverMissing{0, 0}));
    for (int slot : {0, 1}) EXPECT_EQ(f.Colour(slot, 20, 30), 0x0000FFu);
    const std::vector<std::string> started = decoder.Started();
    EXPECT_EQ(std::count_if(started.begin(), started.end(),
                            [](const std::string& path) { return path.find("\\b") != std::string::npos; }),
              0);
    EXPECT_EQ(loader.Finish(100ms), std::nullopt);
    EXPECT_EQ(loader.Start(c), (TCoverMissing{0, 0}));
    for (int slot : {0, 1}) EXPECT_EQ(f.Colour(slot, 20, 30), 0x0000FFu);
    EXPECT_EQ(loader.Decodes(), 4);
}

// Another group's rows replace the first group's: of its books, only the
// pictures already being decoded are decoded, and those not decoded are
// not held.
TEST_F(CoverCacheTest, AnotherGroupGivesUpTheWorkNotBegun) {
    std::vector<std::string> first, second;
    for (int i = 0; i < 6; ++i) first.push_back(Book("f" + std::to_string(i), 0x808080));
    for (int i = 0; i < 3; ++i) second.push_back(Book("s" + std::to_string(i), 0x404040));
    HeldDecoder decoder(Screen().PlugIns());
    TCoverLoader loader(Screen(), TForm1TestAccess::Book(f.form), decoder.Decoder());
    loader.Prefetch(first, 0);
    ASSERT_TRUE(decoder.WaitForStarts(2));
    loader.Prefetch(second, 0);
    decoder.Open();
    ASSERT_TRUE(loader.Prefetched(10s));
    const std::vector<std::string> started = decoder.Started();
    ASSERT_EQ(started.size(), 5u);
    for (std::size_t i = 2; i < started.size(); ++i) EXPECT_NE(started[i].find("\\s"), std::string::npos) << started[i];
    // The first group's books in flight were given up too: pointing at one
    // decodes it again.
    const std::string firstPicture = started[0];
    EXPECT_EQ(loader.Start(firstPicture.find("f0") != std::string::npos ? first[0] : first[1]), std::nullopt);
    EXPECT_EQ(loader.Finish(10s), (TCoverMissing{0, -1}));
    const std::vector<std::string> after = decoder.Started();
    EXPECT_EQ(std::count(after.begin(), after.end(), firstPicture), 2);
}

// Letting go of the loader while scans are being decoded: the decodes
// running end, none begins, and nothing reaches the surfaces.
TEST_F(CoverCacheTest, LettingGoWhileScansAreDecodedEndsCleanly) {
    f.tree.File("pages/scan.jpg", testing::MakeScannedPageJpeg(2400, 3400, 1));
    std::vector<std::string> rows;
    for (int i = 0; i < 8; ++i)
        rows.push_back(f.Book("scan" + std::to_string(i) + ".folvR",
                              {FormatEntryLine({0, 0, 2400, 3400, "d:\\pages\\scan.jpg"})}));
    std::atomic<int> begun = 0;
    std::optional<TCoverLoader> loader;
    loader.emplace(Screen(), TForm1TestAccess::Book(f.form),
                   [&, &plugIns = Screen().PlugIns()](const TCoverPicture& picture) {
                       ++begun;
                       return std::make_shared<const PagePicture>(
                           DecodePagePicture(picture.path, plugIns, picture.scaleX, picture.scaleY));
                   });
    loader->Prefetch(rows, 0);
    EXPECT_EQ(loader->Start(rows[3]), std::nullopt);
    while (begun == 0) std::this_thread::yield();
    const int beforeClosing = begun;
    loader.reset();
    EXPECT_LE(begun, beforeClosing + TCoverWorkers{}.ahead + TCoverWorkers{}.pointed);
    EXPECT_LT(begun, 8);
    EXPECT_FALSE(f.Filled(0));
    EXPECT_FALSE(f.Filled(1));
}

}  // namespace
}  // namespace folivo
