#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "viewer/load/PagePicture.h"

namespace folivo {

class TPathResolver;
class TSusiePlugIn;

// Decodes a book's page images on worker threads, ahead of the loader that
// places its entries, which still goes through the book in file order on
// its own thread.
//
// The workers stay at most `window` entries ahead of the oldest entry not
// yet placed, and a picture is let go as soon as the last entry of its run
// is placed, so no more than `window` pictures are ever held, whatever the
// book's pattern of repeats (one more only while the loader takes an entry
// beyond the window itself). A run is the uses of one image that follow
// each other within the window: it is decoded once, however many entries
// and halves of spreads use it. An image that comes back further on than
// the window reaches is let go meanwhile and decoded once more when the
// workers come to it; keeping it would hold back the window or grow memory
// with every such image.
//
// Take and Done are called from one thread, the loader's.
class PagePrefetcher {
public:
    struct Image {
        std::string path;     // Windows path
        double scaleX = 1.0;  // how far it may be shrunk
        double scaleY = 1.0;
        int uses = 1;  // entries that use it, one after another in file order
    };

    // Decodes one image; the workers call it, several at once. What it
    // throws becomes that image's failure.
    using Decoder = std::function<std::shared_ptr<PagePicture>(const Image&)>;

    // Decodes with the plug-ins, resolving paths through the load's
    // resolver, which the workers share.
    PagePrefetcher(std::vector<Image> images, TSusiePlugIn& plugIns, TPathResolver& resolver, int threads,
                   std::size_t window);
    PagePrefetcher(std::vector<Image> images, Decoder decode, int threads, std::size_t window);
    ~PagePrefetcher();
    PagePrefetcher(const PagePrefetcher&) = delete;
    PagePrefetcher& operator=(const PagePrefetcher&) = delete;

    // The picture for the oldest entry of this image not yet placed; while
    // waiting, `idle` runs now and then (it lets the window's messages in,
    // and may throw). An image that could not be decoded, for whatever
    // reason, comes back as an undecoded picture with the reason.
    std::shared_ptr<const PagePicture> Take(const std::string& path, const std::function<void()>& idle);
    // The same for an entry that uses its picture once: when no later entry
    // needs the picture, it is handed over to keep (its pixels may be taken
    // on), and the prefetcher lets go of it; otherwise null, and Take gives
    // it shared.
    std::shared_ptr<PagePicture> TakeSole(const std::string& path, const std::function<void()>& idle);
    // The oldest entry of this image not yet placed is placed; after the
    // last entry of its run the picture is let go.
    void Done(const std::string& path);

    // How many decodes have been made so far.
    int Decodes() const;
    // Waits until at least `count` decodes have been made, but no longer
    // than `timeout`; whether they have.
    bool WaitForDecodes(int count, std::chrono::milliseconds timeout);

private:
    enum class Progress { Waiting, Decoding, Decoded };

    // One run of close uses of an image, and its one decode.
    struct Run {
        const Image* image = nullptr;
        std::size_t firstEntry = 0;
        int entriesLeft = 0;
        Progress progress = Progress::Waiting;
        std::shared_ptr<PagePicture> picture;
        std::exception_ptr failure;
    };
    struct Entry {
        std::size_t run = 0;
        bool placed = false;
    };
    // Every entry of one image, in file order, and the oldest not yet placed.
    struct ImageUses {
        Image image;
        std::vector<std::size_t> entries;
        std::size_t nextToPlace = 0;
    };

    struct Outcome {
        std::shared_ptr<PagePicture> picture;
        std::exception_ptr failure;
    };
    Outcome DecodeCaught(const Image& image) const;
    std::shared_ptr<PagePicture> Obtain(const std::string& path, const std::function<void()>& idle, bool sole);
    void Finish(Run& run, Outcome outcome);
    bool WithinWindow(const Run& run) const;
    // Whether a worker has a run to start, skipping those nobody needs.
    bool RunToStart();
    void Work();

    const Decoder decode_;
    const std::size_t window_;
    std::map<std::string, ImageUses> images_;
    std::vector<Entry> entries_;
    std::vector<Run> runs_;  // in the order of their first entries
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t nextRun_ = 0;        // the next run a worker may start
    std::size_t oldestWaiting_ = 0;  // every entry before it is placed
    bool stopping_ = false;
    int decodes_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace folivo
