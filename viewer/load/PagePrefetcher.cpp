#include "viewer/load/PagePrefetcher.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <stdexcept>

namespace folivo {

namespace {

// What the loader is told when a decoder gave up by throwing.
std::shared_ptr<PagePicture> FailedPicture(const std::exception_ptr& failure) {
    PagePicture picture;
    picture.outcome = PictureLoad::Undecoded;
    try {
        if (failure) std::rethrow_exception(failure);
        picture.reason = "画像を読めません";
    } catch (const std::bad_alloc&) {
        picture.reason = "画像を展開するメモリが足りません";
    } catch (const std::exception& error) {
        picture.reason = std::string("画像を読めません: ") + error.what();
    } catch (...) {
        picture.reason = "画像を読めません";
    }
    return std::make_shared<PagePicture>(std::move(picture));
}

}  // namespace

PagePrefetcher::PagePrefetcher(std::vector<Image> images, TSusiePlugIn& plugIns, TPathResolver& resolver,
                               int threads, std::size_t window)
    : PagePrefetcher(
          std::move(images),
          [&plugIns, &resolver](const Image& image) {
              return std::make_shared<PagePicture>(
                  DecodePagePicture(resolver, image.path, plugIns, image.scaleX, image.scaleY));
          },
          threads, window) {}

PagePrefetcher::PagePrefetcher(std::vector<Image> images, Decoder decode, int threads, std::size_t window)
    : decode_(std::move(decode)), window_(std::max<std::size_t>(window, 1)) {
    // One picture serves every use of an image, so it is decoded as large
    // as the largest of them needs.
    for (const Image& image : images) {
        Image& merged = images_.try_emplace(image.path, ImageUses{image, {}, 0}).first->second.image;
        merged.scaleX = std::max(merged.scaleX, image.scaleX);
        merged.scaleY = std::max(merged.scaleY, image.scaleY);
    }
    // A use joins the run of the image's previous use when the workers
    // would reach it while that one is still held anyway.
    for (const Image& image : images) {
        ImageUses& uses = images_.at(image.path);
        for (int use = 0; use < image.uses; ++use) {
            const std::size_t entry = entries_.size();
            const bool joins = !uses.entries.empty() && entry - uses.entries.back() <= window_;
            if (!joins) {
                Run& started = runs_.emplace_back();
                started.image = &uses.image;
                started.firstEntry = entry;
            }
            const std::size_t run = joins ? entries_[uses.entries.back()].run : runs_.size() - 1;
            ++runs_[run].entriesLeft;
            entries_.push_back(Entry{run});
            uses.entries.push_back(entry);
        }
    }
    for (int i = 0; i < std::max(threads, 1); ++i) workers_.emplace_back([this] { Work(); });
}

PagePrefetcher::~PagePrefetcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

PagePrefetcher::Outcome PagePrefetcher::DecodeCaught(const Image& image) const {
    // A throw must not leave a worker (that would end the process), nor
    // leave the loader waiting: it becomes the image's failure.
    try {
        return {decode_(image), nullptr};
    } catch (...) {
        return {nullptr, std::current_exception()};
    }
}

void PagePrefetcher::Finish(Run& run, Outcome outcome) {
    // Every entry of the run may have been placed meanwhile; then the
    // picture goes at once, before any worker can start the next one.
    if (run.entriesLeft > 0) {
        run.picture = std::move(outcome.picture);
        run.failure = std::move(outcome.failure);
    }
    run.progress = Progress::Decoded;
    ++decodes_;
    changed_.notify_all();
}

bool PagePrefetcher::WithinWindow(const Run& run) const { return run.firstEntry < oldestWaiting_ + window_; }

bool PagePrefetcher::RunToStart() {
    while (nextRun_ < runs_.size() &&
           (runs_[nextRun_].progress != Progress::Waiting || runs_[nextRun_].entriesLeft == 0))
        ++nextRun_;
    return nextRun_ < runs_.size() && WithinWindow(runs_[nextRun_]);
}

void PagePrefetcher::Work() {
    for (;;) {
        Run* run = nullptr;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || RunToStart(); });
            if (stopping_) return;
            run = &runs_[nextRun_++];
            run->progress = Progress::Decoding;
        }
        Outcome outcome = DecodeCaught(*run->image);
        std::lock_guard lock(mutex_);
        Finish(*run, std::move(outcome));
    }
}

std::shared_ptr<const PagePicture> PagePrefetcher::Take(const std::string& path, const std::function<void()>& idle) {
    return Obtain(path, idle, false);
}

std::shared_ptr<PagePicture> PagePrefetcher::TakeSole(const std::string& path, const std::function<void()>& idle) {
    return Obtain(path, idle, true);
}

std::shared_ptr<PagePicture> PagePrefetcher::Obtain(const std::string& path, const std::function<void()>& idle,
                                                    bool sole) {
    std::unique_lock lock(mutex_);
    auto it = images_.find(path);
    if (it == images_.end() || it->second.nextToPlace == it->second.entries.size()) {
        // Not planned, or every entry of it placed already: decode it here.
        const Image image = it == images_.end() ? Image{path} : it->second.image;
        lock.unlock();
        Outcome outcome = DecodeCaught(image);
        return outcome.picture ? outcome.picture : FailedPicture(outcome.failure);
    }
    Run& run = runs_[entries_[it->second.entries[it->second.nextToPlace]].run];
    if (run.progress == Progress::Waiting && !WithinWindow(run)) {
        // Asked for beyond the workers' reach (a held entry's partner when
        // the window is one entry): decode it here, once for the whole run.
        run.progress = Progress::Decoding;
        lock.unlock();
        Outcome outcome = DecodeCaught(*run.image);
        lock.lock();
        Finish(run, std::move(outcome));
    }
    while (run.progress != Progress::Decoded) {
        changed_.wait_for(lock, std::chrono::milliseconds(5));
        if (run.progress == Progress::Decoded) break;
        lock.unlock();
        idle();
        lock.lock();
    }
    if (!run.picture) {
        run.picture = FailedPicture(run.failure);
        run.failure = nullptr;
    }
    if (!sole) return run.picture;
    return run.entriesLeft == 1 ? std::move(run.picture) : nullptr;
}

void PagePrefetcher::Done(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = images_.find(path);
    if (it == images_.end() || it->second.nextToPlace == it->second.entries.size()) return;
    Entry& entry = entries_[it->second.entries[it->second.nextToPlace++]];
    entry.placed = true;
    // The picture goes before the window moves on, so that a worker never
    // holds one more.
    Run& run = runs_[entry.run];
    if (--run.entriesLeft == 0) {
        run.picture.reset();
        run.failure = nullptr;
    }
    while (oldestWaiting_ < entries_.size() && entries_[oldestWaiting_].placed) ++oldestWaiting_;
    changed_.notify_all();
}

int PagePrefetcher::Decodes() const {
    std::lock_guard lock(mutex_);
    return decodes_;
}

bool PagePrefetcher::WaitForDecodes(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this, count] { return decodes_ >= count; });
}

}  // namespace folivo
