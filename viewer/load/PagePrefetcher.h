#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "viewer/load/PagePicture.h"

namespace folivo {

class TSusiePlugIn;

// Decodes a book's page images on worker threads, ahead of the loader that
// places them, which still goes through the book in file order on its own
// thread. Each image is decoded once, however many pages use it, and at
// most `window` images are held ahead, so memory stays bounded.
class PagePrefetcher {
public:
    struct Image {
        std::string path;     // Windows path
        double scaleX = 1.0;  // how far it may be shrunk
        double scaleY = 1.0;
        int uses = 1;  // entries that use it, in file order
    };

    // Decodes one image; the workers call it, several at once.
    using Decoder = std::function<std::shared_ptr<const PagePicture>(const Image&)>;

    PagePrefetcher(std::vector<Image> images, TSusiePlugIn& plugIns, int threads, std::size_t window);
    PagePrefetcher(std::vector<Image> images, Decoder decode, int threads, std::size_t window);
    ~PagePrefetcher();
    PagePrefetcher(const PagePrefetcher&) = delete;
    PagePrefetcher& operator=(const PagePrefetcher&) = delete;

    // The picture of an image, once decoded; while waiting, `idle` runs
    // now and then (it lets the window's messages in, and may throw).
    std::shared_ptr<const PagePicture> Take(const std::string& path, const std::function<void()>& idle);
    // An entry that used the image is placed; after its last use the
    // picture is let go.
    void Done(const std::string& path);

    // How many images have been decoded so far.
    int Decodes() const;

private:
    struct Slot {
        Image image;
        std::shared_ptr<const PagePicture> picture;
        bool decoded = false;
        int usesLeft = 0;
    };

    void Work();

    Decoder decode_;
    const std::size_t window_;
    std::vector<Slot> slots_;
    std::map<std::string, std::size_t> index_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t nextToDecode_ = 0;
    std::size_t firstInUse_ = 0;  // slots before it are all used up
    bool stopping_ = false;
    int decodes_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace folivo
