#include "viewer/load/DisplayPicture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <semaphore>
#include <thread>

#include <QImage>

#include "core/image/AreaScale.h"
#include "core/image/ColourProfile.h"
#include "core/image/ExifOrientation.h"
#include "core/image/JpegDecoder.h"
#include "core/image/PictureFile.h"
#include "core/locate/PathResolver.h"
#include "viewer/load/PagePicture.h"

namespace folivo {

DisplayDecodeSlot::DisplayDecodeSlot() { Slots().acquire(); }

DisplayDecodeSlot::~DisplayDecodeSlot() { Slots().release(); }

int DisplayDecodeSlot::Count() { return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4); }

std::counting_semaphore<>& DisplayDecodeSlot::Slots() {
    static std::counting_semaphore<> available(Count());
    return available;
}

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

// The pictures of one image made straight from a JPEG's rows as they are
// decoded, at the DCT scale they allow (see DecodeJpegParts): a fraction of
// the time and none of the memory of the scan decoded whole. Nothing when
// the image cannot be made that way (another format, a part enlarged or
// reaching outside the scan, a file that does not decode), which the whole
// decode then makes or reports.
std::optional<std::vector<TBitmap>> FromJpegRows(const std::string& path, const std::vector<DisplayPictureKey>& group) {
    if (PictureDecoderFor(path) != PictureDecoder::Jpeg) return std::nullopt;
    std::vector<JpegPart> parts;
    for (const DisplayPictureKey& key : group) {
        const TRect& r = key.source;
        if (key.width > r.Right - r.Left || key.height > r.Bottom - r.Top) return std::nullopt;
        parts.push_back({r.Left, r.Top, r.Right, r.Bottom, key.width, key.height});
    }
    TPathResolver resolver;
    const Result<TResolvedLocation> file = resolver.Resolve(path);
    if (!file || !file->IsFile()) return std::nullopt;
    const Result<std::string> bytes = file->Read();
    // The parts are of the upright picture: one stored turned or mirrored
    // is turned upright whole first.
    if (!bytes || JpegOrientation(*bytes) != 1) return std::nullopt;
    Result<std::vector<TBitmap>> made = DecodeJpegParts(*bytes, parts);
    if (!made) return std::nullopt;
    std::vector<TBitmap> pictures = std::move(*made);
    for (TBitmap& picture : pictures) JpegColoursToSrgb(*bytes, picture);
    return pictures;
}

Surface SurfaceOf(TBitmap&& bitmap) {
    const int width = bitmap.Width(), height = bitmap.Height();
    return Surface(width, height, width, height, width, height, bitmap.ReleasePixels());
}

}  // namespace

Surface MakeDisplayPicture(const TBitmap& full, const TRect& source, int width, int height) {
    if (width <= 0 || height <= 0 || source.Right <= source.Left || source.Bottom <= source.Top) return {};
    const int sourceWidth = source.Right - source.Left, sourceHeight = source.Bottom - source.Top;
    const bool inside = source.Left >= 0 && source.Top >= 0 && source.Right <= full.Width() &&
                        source.Bottom <= full.Height();
    if (inside && width <= sourceWidth && height <= sourceHeight) {
        // Shrunk straight from the picture's rows: no copy of the part.
        TBitmap out;
        AreaShrinker shrinker(sourceWidth, sourceHeight, width, height, out);
        for (int y = source.Top; y < source.Bottom; ++y) shrinker.AddRow(full.Row(y) + source.Left);
        return SurfaceOf(std::move(out));
    }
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


namespace {

// The pictures of one image: straight from a JPEG's rows where they can be,
// else from the image decoded whole; those that cannot be made stay null.
void MakeGroup(const std::string& path, const std::vector<DisplayPictureKey>& group, TSusiePlugIn& plugIns,
               std::vector<std::shared_ptr<Surface>>& made) {
    if (std::optional<std::vector<TBitmap>> parts = FromJpegRows(path, group)) {
        for (std::size_t k = 0; k < group.size(); ++k)
            made[k] = std::make_shared<Surface>(SurfaceOf(std::move((*parts)[k])));
        return;
    }
    const PagePicture picture = DecodePagePicture(path, plugIns);
    if (picture.outcome != PictureLoad::Decoded) return;
    std::optional<PagePicture> stored;
    for (std::size_t k = 0; k < group.size(); ++k) {
        const DisplayPictureKey& key = group[k];
        // A row written for the picture as stored takes its rectangles from that.
        const bool asStored = RowGivesStoredSize(picture, key.rowWidth, key.rowHeight);
        if (asStored && !stored) stored = AsStored(picture);
        const TBitmap& pixels = asStored ? stored->pixels : picture.pixels;
        auto surface = std::make_shared<Surface>(MakeDisplayPicture(pixels, key.source, key.width, key.height));
        if (surface->Width() > 0) made[k] = std::move(surface);
    }
}

}  // namespace

Surface MakeDisplayPicture(std::string_view path, TSusiePlugIn& plugIns, const TRect& source, int width, int height) {
    const std::vector<DisplayPictureKey> group{{0, std::string(path), source, width, height}};
    std::vector<std::shared_ptr<Surface>> made(1);
    MakeGroup(group.front().path, group, plugIns, made);
    return made.front() ? std::move(*made.front()) : Surface{};
}

DisplayPictures::~DisplayPictures() { Clear(); }

DisplayPictures::Entry* DisplayPictures::Find(const DisplayPictureKey& key) {
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (!entry->key.SamePicture(key)) continue;
        if (entry->group->givenUp && entry->made.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            entries_.erase(entry);
            return nullptr;
        }
        entry->group->wanted = true;
        return &*entry;
    }
    return nullptr;
}

void DisplayPictures::Start(const std::vector<DisplayPictureKey>& keys) {
    std::vector<const DisplayPictureKey*> missing;
    for (const DisplayPictureKey& key : keys)
        if (!Find(key) && std::none_of(missing.begin(), missing.end(),
                                       [&](const DisplayPictureKey* k) { return k->SamePicture(key); }))
            missing.push_back(&key);
    TSusiePlugIn& plugIns = plugIns_;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const std::string& path = missing[i]->path;
        // Each image is decoded once for all its pictures started here.
        if (std::any_of(missing.begin(), missing.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const DisplayPictureKey* k) { return k->path == path; }))
            continue;
        std::vector<DisplayPictureKey> group;
        std::vector<std::shared_ptr<std::promise<std::shared_ptr<Surface>>>> promises;
        auto state = std::make_shared<Group>();
        for (std::size_t j = i; j < missing.size(); ++j) {
            if (missing[j]->path != path) continue;
            group.push_back(*missing[j]);
            promises.push_back(std::make_shared<std::promise<std::shared_ptr<Surface>>>());
            entries_.push_back({*missing[j], promises.back()->get_future().share(), state});
        }
        std::atomic<int>& decodes = decodes_;
        workers_.push_back(std::async(std::launch::async, [path, group, promises, state, &plugIns, &decodes] {
            std::vector<std::shared_ptr<Surface>> made(group.size());
            try {
                // A scan takes a core to decode, and decoded whole it is
                // large: no more are decoded at once than there are cores.
                const DisplayDecodeSlot slot;
                if (!state->wanted) {
                    state->givenUp = true;
                } else {
                    ++decodes;
                    MakeGroup(path, group, plugIns, made);
                }
            } catch (const std::bad_alloc&) {
                // No memory for the picture: the page stays as the frame shows it.
            }
            for (std::size_t k = 0; k < group.size(); ++k) promises[k]->set_value(std::move(made[k]));
        }));
    }
    std::erase_if(workers_, [](const std::future<void>& worker) {
        return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

const Surface* DisplayPictures::Get(const DisplayPictureKey& key) {
    Entry* entry = Find(key);
    if (!entry) {
        Start(std::vector<DisplayPictureKey>{key});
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
    // A decode none of whose pictures is wanted any more is given up if it
    // has not begun (it waits for a core); one that has goes on.
    std::map<Group*, bool> groups;
    for (const Entry& entry : entries_) groups[entry.group.get()] |= wanted(entry.key);
    for (const auto& [group, stillWanted] : groups) group->wanted = stillWanted;
    // A picture still being made stays until it is done, so that asking for
    // it again meanwhile does not make it twice.
    std::erase_if(entries_, [&](const Entry& entry) {
        return !wanted(entry.key) &&
               entry.made.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    Start(ahead);
}

void DisplayPictures::Clear() {
    for (std::future<void>& worker : workers_) worker.wait();
    workers_.clear();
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
