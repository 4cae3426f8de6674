#pragma once

// Pages drawn at the display's own pixels. The back buffer keeps the
// screens' 640, 800 or 1024 layout and is scaled to the display; a settled
// page is then laid over it from a picture made for the display pixels it
// covers, area-averaged from the scan itself rather than blown up from the
// smaller page the load keeps.

#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <semaphore>
#include <string>
#include <vector>

#include "core/image/Bitmap.h"
#include "viewer/graphics/Rect.h"
#include "viewer/graphics/Surface.h"

namespace folivo {

class TSusiePlugIn;

// The rectangle `source` of a picture (its full-size pixels) made into a
// picture of width × height: area-averaged where it shrinks, bilinear where
// it enlarges. Parts of source outside the picture come out black.
Surface MakeDisplayPicture(const TBitmap& full, const TRect& source, int width, int height);

// The same straight from a page's image file (Windows path), as the
// pictures near the reader are made (a JPEG shrunk from its decoder's rows);
// an empty surface when it cannot be read.
Surface MakeDisplayPicture(std::string_view path, TSusiePlugIn& plugIns, const TRect& source, int width, int height);

// What a page needs to be made at display size: its image, the rectangle
// it shows and the display pixels it covers.
// Held while a scan is decoded and made into display pictures: no more are
// decoded at once than there are cores (Count). A test that holds every
// slot knows that no decode begins until it lets them go.
class DisplayDecodeSlot {
public:
    DisplayDecodeSlot();
    ~DisplayDecodeSlot();
    DisplayDecodeSlot(const DisplayDecodeSlot&) = delete;
    DisplayDecodeSlot& operator=(const DisplayDecodeSlot&) = delete;
    static int Count();

private:
    static std::counting_semaphore<>& Slots();
};

struct DisplayPictureKey {
    int page = -1;
    std::string path;
    TRect source{};
    int width = 0;
    int height = 0;
    // The size the page's book row gives its image (see RowGivesStoredSize).
    int rowWidth = 0;
    int rowHeight = 0;
    // Where it stands on the display; not part of what is made.
    int x = 0;
    int y = 0;
    bool SamePicture(const DisplayPictureKey& other) const {
        return page == other.page && path == other.path && source == other.source && width == other.width &&
               height == other.height && rowWidth == other.rowWidth && rowHeight == other.rowHeight;
    }
};

// The display-size pictures of the pages near the reader, made on threads
// of their own ahead of need; only the pages asked for last are held. The
// pictures of one image started together (the two halves of a spread) are
// made from one decode of it.
class DisplayPictures {
public:
    explicit DisplayPictures(TSusiePlugIn& plugIns) : plugIns_(plugIns) {}
    ~DisplayPictures();

    // The picture for key, made now if it was not made ahead; null for a
    // page whose image cannot be read.
    const Surface* Get(const DisplayPictureKey& key);
    // The picture if it is made already, else null.
    const Surface* Ready(const DisplayPictureKey& key);
    // Starts making those of these pictures not made or started yet.
    void Start(const std::vector<DisplayPictureKey>& keys);
    // Starts making these pictures in the background and lets go of every
    // other one not in `keep`.
    void Prepare(const std::vector<DisplayPictureKey>& ahead, const std::vector<DisplayPictureKey>& keep);
    void Clear();
    std::size_t HeldBytes() const;
    // How many images have been decoded so far, begun ones included.
    int Decodes() const { return decodes_; }

private:
    // What the pictures of one decode share: whether any of them is still
    // wanted, and whether the decode was given up for want of them before
    // it began (the reader jumped on, the pointer left a spread in the
    // index). Pictures given up are started again when they are asked for.
    struct Group {
        std::atomic<bool> wanted{true};
        std::atomic<bool> givenUp{false};
    };
    struct Entry {
        DisplayPictureKey key;
        std::shared_future<std::shared_ptr<Surface>> made;
        std::shared_ptr<Group> group;
    };
    // The entry for this picture, now wanted again; null when there is
    // none or it was given up.
    Entry* Find(const DisplayPictureKey& key);

    TSusiePlugIn& plugIns_;
    std::vector<Entry> entries_;
    // The threads making pictures; each decodes one image.
    std::vector<std::future<void>> workers_;
    std::atomic<int> decodes_{0};
};

}  // namespace folivo
