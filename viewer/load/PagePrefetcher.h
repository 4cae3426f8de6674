#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "viewer/load/PagePicture.h"

namespace folivo {

class TPathResolver;
class TSusiePlugIn;

// Decodes a book's page images on worker threads while the book is already
// being read: each image once, whatever number of pages it fills, those
// nearest the page in view first. The reader's thread takes the pictures
// as they are done and puts them into their pages.
//
// No more than `window` pictures are held at once, decoding or waiting to
// be taken: the workers wait while the reader's thread is busy elsewhere.
// With those taken and not yet let go, no more than twice as many are
// alive.
//
// Aim, Take and the waits are called from one thread, the reader's.
class PagePrefetcher {
public:
    struct Image {
        std::string path;     // Windows path
        double scaleX = 1.0;  // how far it may be shrunk
        double scaleY = 1.0;
        std::vector<int> pages;  // the pages it fills: the nearest decides when it comes
    };

    // Decodes one image; the workers call it, several at once. What it
    // throws becomes that image's failure.
    using Decoder = std::function<std::shared_ptr<PagePicture>(const Image&)>;

    // Decodes with the plug-ins, resolving paths through the resolver,
    // which the workers share.
    PagePrefetcher(std::vector<Image> images, TSusiePlugIn& plugIns, std::shared_ptr<TPathResolver> resolver,
                   int threads, std::size_t window);
    PagePrefetcher(std::vector<Image> images, Decoder decode, int threads, std::size_t window);
    // Stops at once: only the decodes under way are waited for.
    ~PagePrefetcher();
    PagePrefetcher(const PagePrefetcher&) = delete;
    PagePrefetcher& operator=(const PagePrefetcher&) = delete;

    // The images go outward from this page's spread, the spreads after it
    // before those as far before it.
    void Aim(int page);

    // A picture done, by the index of its image. An image that could not be
    // decoded, for whatever reason, comes as an undecoded picture with the
    // reason. The picture is the taker's alone.
    struct Decoded {
        std::size_t image = 0;
        std::shared_ptr<PagePicture> picture;
    };
    // The pictures done since the last take, in the order they were done.
    std::vector<Decoded> Take();
    // Waits until there is a picture to take, but no longer than `timeout`;
    // whether there is one.
    bool WaitForDecoded(std::chrono::milliseconds timeout);
    // Whether every image has been decoded and taken.
    bool AllTaken() const;

    // How many decodes have been made so far.
    int Decodes() const;

private:
    enum class Progress { Waiting, Decoding, Decoded };

    // The image waiting to be decoded that comes first from the aim; none
    // when every image has been started.
    std::size_t NextImage() const;
    bool MayStart() const;
    void Work();

    const Decoder decode_;
    const std::size_t window_;
    const std::vector<Image> images_;
    std::vector<Progress> progress_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Decoded> done_;  // decoded, not yet taken
    std::size_t waiting_ = 0;    // images not yet started
    std::size_t held_ = 0;       // pictures decoding or not yet taken
    std::size_t taken_ = 0;
    int aim_ = 0;
    bool stopping_ = false;
    int decodes_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace folivo
