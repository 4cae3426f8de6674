#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "viewer/load/PagePrefetcher.h"

namespace folivo {
namespace {

using Image = PagePrefetcher::Image;
using namespace std::chrono_literals;

// Stands in for the real decoders: makes a tiny picture, counts how often
// each image is decoded and in which order, and follows how many of its
// pictures are alive (the most at once too) through the pictures' deleter.
// While the gate is shut, a decode waits at it unless it was let through.
class CountingDecoder {
public:
    PagePrefetcher::Decoder Function() {
        return [this](const Image& image) { return Decode(image); };
    }

    int Decodes(const std::string& path) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(order_.begin(), order_.end(), path));
    }
    std::vector<std::string> Order() const {
        std::lock_guard lock(mutex_);
        return order_;
    }
    int Alive() const {
        std::lock_guard lock(mutex_);
        return alive_;
    }
    int PeakAlive() const {
        std::lock_guard lock(mutex_);
        return peak_;
    }
    void Shut() {
        std::lock_guard lock(mutex_);
        shut_ = true;
        passes_ = 0;
    }
    // Lets this many more decodes through the shut gate.
    void Allow(int decodes) {
        {
            std::lock_guard lock(mutex_);
            passes_ += decodes;
        }
        changed_.notify_all();
    }
    // Returns once `count` decodes are waiting at the gate.
    void WaitUntilAtGate(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return atGate_ >= count; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            shut_ = false;
        }
        changed_.notify_all();
    }

    std::set<std::string> outOfMemory;  // these throw std::bad_alloc
    std::set<std::string> broken;       // these throw std::runtime_error
    std::set<std::string> empty;        // these give no picture

private:
    std::shared_ptr<PagePicture> Decode(const Image& image) {
        {
            std::unique_lock lock(mutex_);
            order_.push_back(image.path);
            ++atGate_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return !shut_ || passes_ > 0; });
            if (shut_) --passes_;
            --atGate_;
        }
        if (outOfMemory.count(image.path)) throw std::bad_alloc();
        if (broken.count(image.path)) throw std::runtime_error("broken stream in " + image.path);
        if (empty.count(image.path)) return nullptr;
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
    std::condition_variable changed_;
    std::vector<std::string> order_;
    int alive_ = 0;
    int peak_ = 0;
    bool shut_ = false;
    int passes_ = 0;
    int atGate_ = 0;
};

// Images "p0", "p1", ... each filling the page of its number.
std::vector<Image> OnePagePerImage(int count) {
    std::vector<Image> images;
    for (int i = 0; i < count; ++i) images.push_back({"p" + std::to_string(i), 1.0, 1.0, {i}});
    return images;
}

// Takes every picture as it comes, letting each go at once, until all have
// come; the paths in the order they came.
std::vector<std::string> TakeAll(PagePrefetcher& prefetcher, const std::vector<Image>& images) {
    std::vector<std::string> taken;
    while (!prefetcher.AllTaken()) {
        prefetcher.WaitForDecoded(50ms);
        for (PagePrefetcher::Decoded& decoded : prefetcher.Take()) {
            EXPECT_TRUE(decoded.picture);
            taken.push_back(images.at(decoded.image).path);
        }
    }
    return taken;
}

TEST(PagePrefetcher, EveryImageComesOnceWithinTheWindowWhateverThePagesItFills) {
    for (const int threads : {1, 2, 4}) {
        for (const std::size_t window : {std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
            SCOPED_TRACE(::testing::Message() << threads << " workers, window " << window);
            CountingDecoder decoder;
            // A spread's two pages, and a cover shown again at the end.
            std::vector<Image> images = OnePagePerImage(30);
            images[0].pages = {0, 1, 59};
            images.push_back({"lone", 1.0, 1.0, {}});
            PagePrefetcher prefetcher(images, decoder.Function(), threads, window);
            std::vector<std::string> taken = TakeAll(prefetcher, images);
            std::sort(taken.begin(), taken.end());
            std::vector<std::string> expected;
            for (const Image& image : images) expected.push_back(image.path);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(taken, expected);
            EXPECT_EQ(prefetcher.Decodes(), static_cast<int>(images.size()));
            // Those held by the workers, and those taken and not yet let go.
            EXPECT_LE(decoder.PeakAlive(), 2 * static_cast<int>(window));
            EXPECT_EQ(decoder.Alive(), 0);
        }
    }
}

// The spread in view first, then outward, the spreads ahead before those
// as far behind; the aim moves while the book comes.
TEST(PagePrefetcher, ImagesComeOutwardFromTheAimAndFollowIt) {
    CountingDecoder decoder;
    decoder.Shut();
    const std::vector<Image> images = OnePagePerImage(30);
    // One worker, one picture at a time: the next image is chosen when the
    // one before has been taken.
    PagePrefetcher prefetcher(images, decoder.Function(), 1, 1);
    const auto next = [&] {
        for (;;) {
            prefetcher.WaitForDecoded(50ms);
            std::vector<PagePrefetcher::Decoded> taken = prefetcher.Take();
            if (!taken.empty()) return images.at(taken.at(0).image).path;
        }
    };
    decoder.WaitUntilAtGate(1);  // the first spread's first page, chosen at once
    prefetcher.Aim(21);
    for (const char* expected : {"p0", "p20", "p21", "p22"}) {
        decoder.Allow(1);
        EXPECT_EQ(next(), expected);
    }
    decoder.WaitUntilAtGate(1);  // the next spread ahead, chosen already
    prefetcher.Aim(4);
    decoder.Open();
    EXPECT_EQ(next(), "p23");
    for (const char* expected : {"p4", "p5", "p6", "p7", "p2", "p3", "p8", "p9"}) EXPECT_EQ(next(), expected);
    EXPECT_EQ(TakeAll(prefetcher, images).size(), 30u - 13u);
}

// Nothing taken: the workers hold no more than the window and wait; the
// end stops them there, and what they held goes with it.
TEST(PagePrefetcher, TheEndStopsTheWorkersAtOnceAndLetsTheirPicturesGo) {
    CountingDecoder decoder;
    {
        // The window of two is full once two decodes have started: no
        // third starts, whatever the timing, and the end takes both.
        PagePrefetcher prefetcher(OnePagePerImage(100), decoder.Function(), 2, 2);
        EXPECT_TRUE(prefetcher.WaitForDecoded(10s));
    }
    EXPECT_LE(decoder.Order().size(), 2u);
    EXPECT_EQ(decoder.Alive(), 0);

    // Workers in the middle of a decode are waited for, and nothing more is
    // started.
    CountingDecoder slow;
    slow.Shut();
    auto prefetcher = std::make_unique<PagePrefetcher>(OnePagePerImage(100), slow.Function(), 2, 50);
    slow.WaitUntilAtGate(2);
    std::thread ending([&] { prefetcher.reset(); });
    slow.Open();
    ending.join();
    EXPECT_LT(slow.Order().size(), 100u);
    EXPECT_EQ(slow.Alive(), 0);
}

TEST(PagePrefetcher, ADecoderThatGivesUpGivesThatImagesFailureAndTheRestCome) {
    CountingDecoder decoder;
    decoder.outOfMemory = {"p1"};
    decoder.broken = {"p2"};
    decoder.empty = {"p3"};
    const std::vector<Image> images = OnePagePerImage(5);
    PagePrefetcher prefetcher(images, decoder.Function(), 2, 2);
    std::map<std::string, std::shared_ptr<PagePicture>> pictures;
    while (!prefetcher.AllTaken()) {
        prefetcher.WaitForDecoded(50ms);
        for (PagePrefetcher::Decoded& decoded : prefetcher.Take()) pictures[images[decoded.image].path] = decoded.picture;
    }
    ASSERT_EQ(pictures.size(), 5u);
    EXPECT_EQ(pictures["p0"]->outcome, PictureLoad::Decoded);
    EXPECT_EQ(pictures["p4"]->outcome, PictureLoad::Decoded);
    EXPECT_EQ(pictures["p1"]->outcome, PictureLoad::Undecoded);
    EXPECT_EQ(pictures["p1"]->reason, "画像を展開するメモリが足りません");
    EXPECT_EQ(pictures["p2"]->outcome, PictureLoad::Undecoded);
    EXPECT_EQ(pictures["p2"]->reason, "画像を読めません: broken stream in p2");
    EXPECT_EQ(pictures["p3"]->outcome, PictureLoad::Undecoded);
    EXPECT_EQ(pictures["p3"]->reason, "画像を読めません");
}

}  // namespace
}  // namespace folivo
