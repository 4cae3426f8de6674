#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BookFixture.h"
#include "ViewerFixture.h"
#include "core/book/PageEntry.h"
#include "viewer/load/PagePrefetcher.h"
#include "viewer/screens/BookLoading.h"

namespace folivo {
namespace {

using Image = PagePrefetcher::Image;

// Stands in for the real decoders: makes a tiny picture, counts how often
// each image is decoded and on which threads, and follows how many of its
// pictures are alive (the most at once too) through the pictures' deleter.
class CountingDecoder {
public:
    PagePrefetcher::Decoder Function() {
        return [this](const Image& image) { return Decode(image); };
    }

    int Decodes(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = decodes_.find(path);
        return it == decodes_.end() ? 0 : it->second;
    }
    int TotalDecodes() const {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (const auto& [path, count] : decodes_) total += count;
        return total;
    }
    bool DecodedOn(std::thread::id thread) const {
        std::lock_guard lock(mutex_);
        return threads_.count(thread) > 0;
    }
    int Alive() const {
        std::lock_guard lock(mutex_);
        return alive_;
    }
    int PeakAlive() const {
        std::lock_guard lock(mutex_);
        return peak_;
    }

    std::set<std::string> outOfMemory;  // these throw std::bad_alloc
    std::set<std::string> broken;       // these throw std::runtime_error

private:
    std::shared_ptr<PagePicture> Decode(const Image& image) {
        {
            std::lock_guard lock(mutex_);
            ++decodes_[image.path];
            threads_.insert(std::this_thread::get_id());
        }
        if (outOfMemory.count(image.path)) throw std::bad_alloc();
        if (broken.count(image.path)) throw std::runtime_error("broken stream in " + image.path);
        auto picture = std::make_unique<PagePicture>();
        picture->outcome = PictureLoad::Decoded;
        picture->pixels = TBitmap(2, 2);
        picture->fullWidth = 2;
        picture->fullHeight = 2;
        {
            std::lock_guard lock(mutex_);
            peak_ = std::max(peak_, ++alive_);
        }
        return std::shared_ptr<PagePicture>(picture.release(), [this](const PagePicture* p) {
            delete p;
            std::lock_guard lock(mutex_);
            --alive_;
        });
    }

    mutable std::mutex mutex_;
    std::map<std::string, int> decodes_;
    std::set<std::thread::id> threads_;
    int alive_ = 0;
    int peak_ = 0;
};

std::vector<Image> Plan(const std::vector<std::string>& paths) {
    std::vector<Image> images;
    for (const std::string& path : paths) images.push_back({path, 1.0, 1.0, 1});
    return images;
}

// Places the entries one after another as the loader does: an entry takes
// its image (both halves of a spread take it, one after the other), lets
// the picture go, and is done. After an image's last use its picture must
// be gone at once.
void PlaceInOrder(PagePrefetcher& prefetcher, const CountingDecoder& decoder, const std::vector<std::string>& paths,
                  bool spreads) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        std::weak_ptr<const PagePicture> seen;
        {
            std::shared_ptr<const PagePicture> picture = prefetcher.Take(path, [] {});
            ASSERT_TRUE(picture) << i;
            EXPECT_EQ(picture->outcome, PictureLoad::Decoded) << i;
            if (spreads) {
                EXPECT_EQ(prefetcher.Take(path, [] {}), picture) << "both halves of entry " << i;
            }
            seen = picture;
        }
        prefetcher.Done(path);
        const bool usedLater =
            std::find(paths.begin() + static_cast<std::ptrdiff_t>(i) + 1, paths.end(), path) != paths.end();
        if (!usedLater) {
            EXPECT_TRUE(seen.expired()) << path << " is kept after its last use, entry " << i;
        }
    }
    EXPECT_EQ(decoder.Alive(), 0) << "pictures still held once every entry is placed";
}

std::vector<std::string> Pages(const std::string& stem, int first, int last) {
    std::vector<std::string> paths;
    for (int i = first; i <= last; ++i) paths.push_back("d:\\book\\" + stem + std::to_string(i) + ".jpg");
    return paths;
}

std::vector<std::string> Reversed(std::vector<std::string> paths) {
    std::reverse(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// An image used at the start and again at the end, far apart, must neither
// hold back the workers nor bring the used-up images back.
TEST(PagePrefetcher, AnImageUsedAgainFarLaterKeepsTheOthersDecodedOnceAndReleased) {
    const std::string cover = "d:\\book\\cover.jpg";
    const std::vector<std::string> paths = Joined({{cover}, Pages("p", 1, 19), {cover}});
    CountingDecoder decoder;
    {
        PagePrefetcher prefetcher(Plan(paths), decoder.Function(), 2, 4);
        PlaceInOrder(prefetcher, decoder, paths, false);
        EXPECT_LE(decoder.PeakAlive(), 4);
    }
    for (const std::string& page : Pages("p", 1, 19)) EXPECT_EQ(decoder.Decodes(page), 1) << page;
    // Its second use is beyond the window: let go after the first, and
    // decoded once more when the workers come to it.
    EXPECT_EQ(decoder.Decodes(cover), 2);
    EXPECT_FALSE(decoder.DecodedOn(std::this_thread::get_id())) << "the loader's thread decoded a page itself";
    EXPECT_EQ(decoder.Alive(), 0);
}

struct RepeatCase {
    const char* name;
    std::vector<std::string> paths;
    std::size_t window;
    int decodes;  // in all
    bool spreads = false;
};

void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.name; }

class Repeats : public ::testing::TestWithParam<RepeatCase> {};

// Whatever the pattern of repeats, the pictures alive never outnumber the
// window, each run of close uses is decoded once, every picture is let go
// after its last use, and the workers alone decode.
TEST_P(Repeats, StayWithinTheWindowAndDecodeEachRunOnce) {
    const RepeatCase& c = GetParam();
    CountingDecoder decoder;
    {
        PagePrefetcher prefetcher(Plan(c.paths), decoder.Function(), 3, c.window);
        PlaceInOrder(prefetcher, decoder, c.paths, c.spreads);
        EXPECT_EQ(prefetcher.Decodes(), c.decodes);
    }
    EXPECT_EQ(decoder.TotalDecodes(), c.decodes);
    EXPECT_LE(decoder.PeakAlive(), static_cast<int>(c.window));
    EXPECT_FALSE(decoder.DecodedOn(std::this_thread::get_id()));
    EXPECT_EQ(decoder.Alive(), 0);
}

std::vector<std::string> Alternating(int times) {
    std::vector<std::string> paths;
    for (int i = 0; i < times; ++i) paths.push_back(i % 2 ? "d:\\b.jpg" : "d:\\a.jpg");
    return paths;
}

// A cover page between every five pages.
std::vector<std::string> CoverEverySixth() {
    const std::string cover = "d:\\book\\cover.bmp";
    return Joined({{cover}, Pages("p", 1, 5), {cover}, Pages("p", 6, 10), {cover}, Pages("p", 11, 15), {cover}});
}

INSTANTIATE_TEST_SUITE_P(
    PagePrefetcher, Repeats,
    ::testing::Values(
        RepeatCase{"AllDifferent", Pages("p", 0, 19), 4, 20},
        RepeatCase{"AllDifferentSpreads", Pages("s", 0, 11), 3, 12, true},
        RepeatCase{"OneImageThroughout", std::vector<std::string>(30, "d:\\same.jpg"), 4, 1},
        RepeatCase{"TwoAlternating", Alternating(20), 4, 2},
        RepeatCase{"TwoAlternatingSpreads", Alternating(12), 2, 2, true},
        RepeatCase{"BookTwiceOverWithAWindowShorterThanIt", Joined({Pages("p", 0, 9), Pages("p", 0, 9)}), 4, 20},
        RepeatCase{"BookTwiceOverWithAWindowLongerThanIt", Joined({Pages("p", 0, 9), Pages("p", 0, 9)}), 12, 10},
        RepeatCase{"CoverBeyondTheWindow", CoverEverySixth(), 4, 19},
        RepeatCase{"CoverWithinTheWindow", CoverEverySixth(), 8, 16},
        RepeatCase{"BookBackwardsAfterForwards", Joined({Pages("p", 0, 9), Reversed(Pages("p", 0, 9))}), 4, 18}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

// Through the loader: a cover shown first and again as the last page, the
// book's pages between, fills every slot with its own picture.
// A picture is handed over to keep only for the last entry of its run; an
// entry before it gets nothing that way and takes the picture shared, and
// the picture handed over is held by nobody else.
TEST(PagePrefetcher, OnlyTheLastUseOfAPictureIsHandedItToKeep) {
    const std::string twice = "d:\\book\\twice.jpg", once = "d:\\book\\once.jpg";
    const std::vector<std::string> paths = {twice, twice, once};
    CountingDecoder decoder;
    PagePrefetcher prefetcher(Plan(paths), decoder.Function(), 2, 4);

    EXPECT_EQ(prefetcher.TakeSole(twice, [] {}), nullptr) << "the second entry still needs it";
    std::shared_ptr<const PagePicture> shared = prefetcher.Take(twice, [] {});
    ASSERT_TRUE(shared);
    prefetcher.Done(twice);

    std::shared_ptr<PagePicture> kept = prefetcher.TakeSole(twice, [] {});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.get(), shared.get()) << "decoded once for both entries";
    shared.reset();
    EXPECT_EQ(kept.use_count(), 1);
    prefetcher.Done(twice);

    kept = prefetcher.TakeSole(once, [] {});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->outcome, PictureLoad::Decoded);
    EXPECT_EQ(kept.use_count(), 1);
    prefetcher.Done(once);
    EXPECT_EQ(decoder.Alive(), 1) << "only the picture handed over is left";
    kept.reset();
    EXPECT_EQ(decoder.Alive(), 0);
    EXPECT_EQ(decoder.TotalDecodes(), 2);
}

TEST(PagePrefetcher, ABookThatShowsItsCoverAgainAtTheEndLoadsEveryPage) {
    testing::BookFixture f;
    const std::string cover = f.Picture("cover.bmp", 60, 80, 0xFF0000, 0xFF0000);
    std::vector<std::string> rows{FormatEntryLine({0, 0, 60, 80, cover})};
    std::vector<uint32_t> colours{0xFF0000};
    for (int i = 1; i <= 19; ++i) {
        const uint32_t colour = 0x000100u * static_cast<uint32_t>(10 * i) | 0x20;
        rows.push_back(
            FormatEntryLine({0, 0, 60, 80, f.Picture("p" + std::to_string(i) + ".bmp", 60, 80, colour, colour)}));
        colours.push_back(colour);
    }
    rows.push_back(FormatEntryLine({0, 0, 60, 80, cover}));
    colours.push_back(0xFF0000);
    f.Load(f.Book("b.folvR", rows));
    EXPECT_TRUE(f.Messages().empty());
    ASSERT_EQ(f.form.CurrentBook().LastPage, 20);
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(f.Colour(i, 30, 40), colours[static_cast<std::size_t>(i)]) << i;
}

// A left-reading pair takes both its images before either is done; with a
// window of one the partner lies beyond the workers, and the loader's own
// thread decodes it, once.
TEST(PagePrefetcher, APartnerBeyondTheWindowIsDecodedOnceByTheLoader) {
    const std::vector<std::string> paths = Pages("p", 0, 9);
    CountingDecoder decoder;
    {
        PagePrefetcher prefetcher(Plan(paths), decoder.Function(), 2, 1);
        for (std::size_t i = 0; i + 1 < paths.size(); i += 2) {
            EXPECT_EQ(prefetcher.Take(paths[i], [] {})->outcome, PictureLoad::Decoded);
            EXPECT_EQ(prefetcher.Take(paths[i + 1], [] {})->outcome, PictureLoad::Decoded);
            prefetcher.Done(paths[i]);
            prefetcher.Done(paths[i + 1]);
        }
        EXPECT_EQ(decoder.Alive(), 0);
    }
    for (const std::string& page : paths) EXPECT_EQ(decoder.Decodes(page), 1) << page;
    EXPECT_LE(decoder.PeakAlive(), 2);
}

// A decoder that throws on a worker must not end the process: the image
// comes back as one that could not be decoded, with the reason, and the
// draw screen then refuses it as it does any undecodable file.
TEST(PagePrefetcher, ADecoderThatThrowsGivesThatImagesFailure) {
    const std::string huge = "d:\\book\\huge.jpg", broken = "d:\\book\\broken.png";
    const std::vector<std::string> paths =
        Joined({Pages("p", 0, 2), {huge}, Pages("p", 3, 4), {broken}, {"d:\\z.bmp"}});
    CountingDecoder decoder;
    decoder.outOfMemory.insert(huge);
    decoder.broken.insert(broken);
    testing::FakeHost host;
    TDrawScreen screen(host);
    screen.DisplayKind = TDisplayKind::Window;
    screen.Init();

    PagePrefetcher prefetcher(Plan(paths), decoder.Function(), 2, 4);
    for (const std::string& path : paths) {
        std::shared_ptr<const PagePicture> picture = prefetcher.Take(path, [] {});
        ASSERT_TRUE(picture) << path;
        if (path == huge || path == broken) {
            EXPECT_EQ(picture->outcome, PictureLoad::Undecoded) << path;
            EXPECT_FALSE(picture->reason.empty()) << path;
            if (path == broken) {
                EXPECT_NE(picture->reason.find("broken stream in " + broken), std::string::npos)
                    << "a decoder's own message is kept: " << picture->reason;
            }
            // Both halves of a spread get the same failure, from one try.
            EXPECT_EQ(prefetcher.Take(path, [] {}), picture);
            try {
                screen.LoadPage(0, path, 0, 0, 2, 2, *picture);
                ADD_FAILURE() << path << " was taken as a picture";
            } catch (const TPageDecodeError& error) {
                EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
                EXPECT_NE(std::string(error.what()).find(picture->reason), std::string::npos) << error.what();
            }
        } else {
            EXPECT_EQ(picture->outcome, PictureLoad::Decoded) << path;
        }
        prefetcher.Done(path);
    }
    EXPECT_EQ(decoder.Decodes(huge), 1);
    EXPECT_EQ(decoder.Decodes(broken), 1);
}

// The same when the loader's thread decodes the image itself.
TEST(PagePrefetcher, AThrowOnTheLoadersThreadIsThatImagesFailureToo) {
    const std::string huge = "d:\\book\\huge.jpg", broken = "d:\\book\\broken.png";
    const std::vector<std::string> paths{"d:\\a.jpg", huge, "d:\\b.jpg", broken};
    CountingDecoder decoder;
    decoder.outOfMemory.insert(huge);
    decoder.broken.insert(broken);
    PagePrefetcher prefetcher(Plan(paths), decoder.Function(), 2, 1);
    for (std::size_t i = 0; i + 1 < paths.size(); i += 2) {
        EXPECT_EQ(prefetcher.Take(paths[i], [] {})->outcome, PictureLoad::Decoded);
        std::shared_ptr<const PagePicture> partner = prefetcher.Take(paths[i + 1], [] {});
        EXPECT_EQ(partner->outcome, PictureLoad::Undecoded) << paths[i + 1];
        EXPECT_FALSE(partner->reason.empty());
        prefetcher.Done(paths[i]);
        prefetcher.Done(paths[i + 1]);
    }
    EXPECT_TRUE(decoder.DecodedOn(std::this_thread::get_id()));
}

}  // namespace
}  // namespace folivo
