#include "viewer/load/DisplayPicture.h"

#include <algorithm>
#include <cstring>

#include <QImage>

#include "core/image/AreaScale.h"
#include "viewer/load/PagePicture.h"

namespace folivo {

namespace {

// The part of the picture the source covers, black outside it.
TBitmap Crop(const TBitmap& full, const TRect& source) {
    TBitmap part(std::max(source.Right - source.Left, 0), std::max(source.Bottom - source.Top, 0));
    for (int y = 0; y < part.Height(); ++y) {
        const int fy = source.Top + y;
        if (fy < 0 || fy >= full.Height()) continue;
        const int from = std::max(source.Left, 0), to = std::min(source.Right, full.Width());
        if (from < to) std::memcpy(part.Row(y) + (from - source.Left), full.Row(fy) + from,
                                   static_cast<std::size_t>(to - from) * sizeof(std::uint32_t));
    }
    return part;
}

Surface SurfaceOf(TBitmap&& bitmap) {
    const int width = bitmap.Width(), height = bitmap.Height();
    return Surface(width, height, width, height, width, height, bitmap.ReleasePixels());
}

}  // namespace

Surface MakeDisplayPicture(const TBitmap& full, const TRect& source, int width, int height) {
    if (width <= 0 || height <= 0 || source.Right <= source.Left || source.Bottom <= source.Top) return {};
    const TBitmap part = Crop(full, source);
    if (width <= part.Width() && height <= part.Height()) return SurfaceOf(AreaDownscale(part, width, height));
    // Enlarged on either axis: Qt's smooth scaling is bilinear.
    const QImage image(reinterpret_cast<const uchar*>(part.Data()), part.Width(), part.Height(),
                       part.Width() * 4, QImage::Format_RGB32);
    const QImage scaled =
        image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    TBitmap out(width, height);
    for (int y = 0; y < height; ++y)
        std::memcpy(out.Row(y), scaled.constScanLine(y), static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    return SurfaceOf(std::move(out));
}

Surface MakeDisplayPicture(std::string_view path, TSusiePlugIn& plugIns, const TRect& source, int width, int height) {
    const PagePicture picture = DecodePagePicture(path, plugIns);
    if (picture.outcome != PictureLoad::Decoded) return {};
    return MakeDisplayPicture(picture.pixels, source, width, height);
}

DisplayPictures::~DisplayPictures() { Clear(); }

DisplayPictures::Entry* DisplayPictures::Find(const DisplayPictureKey& key) {
    for (Entry& entry : entries_)
        if (entry.key.SamePicture(key)) return &entry;
    return nullptr;
}

void DisplayPictures::Start(const DisplayPictureKey& key) {
    TSusiePlugIn& plugIns = plugIns_;
    entries_.push_back({key, std::async(std::launch::async, [key, &plugIns] {
                                 auto made = std::make_shared<Surface>(
                                     MakeDisplayPicture(key.path, plugIns, key.source, key.width, key.height));
                                 return made->Width() > 0 ? made : nullptr;
                             }).share()});
}

const Surface* DisplayPictures::Get(const DisplayPictureKey& key) {
    Entry* entry = Find(key);
    if (!entry) {
        Start(key);
        entry = &entries_.back();
    }
    return entry->made.get().get();
}

const Surface* DisplayPictures::Ready(const DisplayPictureKey& key) {
    Entry* entry = Find(key);
    if (!entry || entry->made.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    return entry->made.get().get();
}

void DisplayPictures::Prepare(const std::vector<DisplayPictureKey>& ahead, const std::vector<DisplayPictureKey>& keep) {
    const auto among = [](const std::vector<DisplayPictureKey>& keys, const DisplayPictureKey& key) {
        return std::any_of(keys.begin(), keys.end(), [&](const DisplayPictureKey& k) { return k.SamePicture(key); });
    };
    const auto wanted = [&](const DisplayPictureKey& key) { return among(ahead, key) || among(keep, key); };
    // A picture still being made is waited for by its future's last holder:
    // dropping it here would block, so it stays until it is done.
    std::erase_if(entries_, [&](const Entry& entry) {
        return !wanted(entry.key) &&
               entry.made.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    for (const DisplayPictureKey& key : ahead)
        if (!Find(key)) Start(key);
}

void DisplayPictures::Clear() {
    for (Entry& entry : entries_) entry.made.wait();
    entries_.clear();
}

std::size_t DisplayPictures::HeldBytes() const {
    std::size_t bytes = 0;
    for (const Entry& entry : entries_)
        if (entry.made.wait_for(std::chrono::seconds(0)) == std::future_status::ready && entry.made.get())
            bytes += entry.made.get()->ByteSize();
    return bytes;
}

}  // namespace folivo
