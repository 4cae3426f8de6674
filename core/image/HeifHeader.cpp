/*
 * Works out a picture's displayed size from the boxes at the head of a HEIF or AVIF file, without
 * decoding it. HeifHeaderSize finds 'meta', takes the primary item's number from 'pitm', and looks
 * up in 'iprp' which properties that item has. The size in 'ispe' is then swapped for an odd
 * number of quarter turns and checked against the picture limits. The views handed from step to
 * step point into the caller's bytes, and a missing piece at a needed step ends in an Error.
 */
#include "core/image/HeifHeader.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "core/image/PictureSize.h"
#include "spi_picture_limits.h"

namespace folivo {

namespace {

// The boxes of an ISO base media file, read big-endian, each a size and a
// type; every read checks it stays inside the bytes given.
class BoxReader {
public:
    explicit BoxReader(std::string_view bytes) : FBytes(bytes) {}

    bool AtEnd() const { return FAt >= FBytes.size(); }
    // Takes at most 8 bytes, the width of the result. A failed read leaves the position where it
    // was, and FAt never passes the end, so the subtraction cannot wrap.
    std::optional<std::uint64_t> Read(int bytes) {
        if (FBytes.size() - FAt < static_cast<std::size_t>(bytes)) return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | static_cast<unsigned char>(FBytes[FAt++]);
        return value;
    }
    // The next box: its type and body. A box running past the bytes given
    // is cut to them, as the file's head may end inside it.
    std::optional<std::pair<std::string_view, std::string_view>> NextBox() {
        const std::size_t start = FAt;
        const auto size32 = Read(4);
        if (!size32 || FBytes.size() - FAt < 4) return std::nullopt;
        const std::string_view type = FBytes.substr(FAt, 4);
        FAt += 4;
        std::uint64_t size = *size32;
        // A size of 1 means the real size follows the type as 8 bytes, making the header 16 bytes
        // instead of 8; a size of 0 means the box runs to the end of the bytes.
        if (size == 1) {
            const auto large = Read(8);
            if (!large) return std::nullopt;
            size = *large;
        } else if (size == 0) {
            size = FBytes.size() - start;
        }
        const std::size_t header = FAt - start;
        // The size counts the header too: a size of 20 with an 8-byte header leaves a body of 12.
        // A smaller size than the header would wrap the subtraction below.
        if (size < header) return std::nullopt;
        const std::size_t body = static_cast<std::size_t>(std::min<std::uint64_t>(size - header, FBytes.size() - FAt));
        const std::string_view bodyBytes = FBytes.substr(FAt, body);
        FAt += body;
        return std::pair{type, bodyBytes};
    }
    void Skip(std::size_t bytes) { FAt = std::min(FBytes.size(), FAt + bytes); }

private:
    std::string_view FBytes;
    std::size_t FAt = 0;
};

// The body of the first box of this type among the boxes of bytes.
std::optional<std::string_view> FindBox(std::string_view bytes, std::string_view type, std::size_t skip = 0) {
    // Skip passes over the version and flags of a full box, which would otherwise be read as the
    // size of its first child.
    BoxReader reader(bytes);
    reader.Skip(skip);
    while (auto box = reader.NextBox())
        if (box->first == type) return box->second;
    return std::nullopt;
}

// The primary item's properties: what 'ipma' gives it of 'ipco'.
struct PrimaryProperties {
    std::optional<TPictureSize> spatialExtent;
    int quarterTurns = 0;
    bool cleanAperture = false;
};

// The number of the item the file names as its main picture. The top byte of the first four is the
// version: 0 stores the number in 2 bytes, later ones in 4.
std::optional<std::uint32_t> PrimaryItem(std::string_view meta) {
    const auto pitm = FindBox(meta, "pitm", 4);
    if (!pitm) return std::nullopt;
    BoxReader reader(*pitm);
    const auto versionFlags = reader.Read(4);
    if (!versionFlags) return std::nullopt;
    const auto item = reader.Read((*versionFlags >> 24) == 0 ? 2 : 4);
    if (!item) return std::nullopt;
    return static_cast<std::uint32_t>(*item);
}

// The 1-based indexes into 'ipco' of the item's properties.
std::vector<std::uint32_t> AssociatedIndexes(std::string_view ipma, std::uint32_t item) {
    BoxReader reader(ipma);
    const auto versionFlags = reader.Read(4);
    const auto entries = reader.Read(4);
    if (!versionFlags || !entries) return {};
    // The version sets the width of the item number and the lowest flag bit the width of each
    // index, so both must be known before the first entry is read.
    const int idBytes = (*versionFlags >> 24) < 1 ? 2 : 4;
    const int indexBytes = (*versionFlags & 1) ? 2 : 1;
    // The entry count comes from the file, but the loop ends at the first read that fails, so the
    // bytes given bound the work. Entries of other items must still be read through, as their
    // lengths vary.
    for (std::uint64_t e = 0; e < *entries; ++e) {
        const auto id = reader.Read(idBytes);
        const auto count = reader.Read(1);
        if (!id || !count) return {};
        std::vector<std::uint32_t> indexes;
        for (std::uint64_t a = 0; a < *count; ++a) {
            const auto value = reader.Read(indexBytes);
            if (!value) return {};
            // The top bit says whether the property is essential.
            indexes.push_back(static_cast<std::uint32_t>(*value & (indexBytes == 2 ? 0x7FFF : 0x7F)));
        }
        if (*id == item) return indexes;
    }
    return {};
}

// Collects the size, rotation and clean aperture of one item. Without both 'ipco' and 'ipma' there
// is no result; an item with no associations gives one without a size.
std::optional<PrimaryProperties> PropertiesOf(std::string_view iprp, std::uint32_t item) {
    const auto ipco = FindBox(iprp, "ipco");
    const auto ipma = FindBox(iprp, "ipma");
    if (!ipco || !ipma) return std::nullopt;
    // Boxes of every type are kept, known or not, because the indexes count positions in 'ipco'.
    std::vector<std::pair<std::string_view, std::string_view>> properties;
    BoxReader reader(*ipco);
    while (auto box = reader.NextBox()) properties.push_back(*box);
    PrimaryProperties found;
    for (const std::uint32_t index : AssociatedIndexes(*ipma, item)) {
        // Index 0 stands for no property, and one past the list may belong to a box beyond the end
        // of head; both are passed over.
        if (index == 0 || index > properties.size()) continue;
        const auto& [type, body] = properties[index - 1];
        BoxReader property(body);
        if (type == "ispe") {
            // 'ispe' is a full box, so its version and flags come before the width; 'irot' is not,
            // and its angle is the first byte.
            property.Skip(4);
            const auto width = property.Read(4);
            const auto height = property.Read(4);
            if (width && height && *width <= INT32_MAX && *height <= INT32_MAX)
                found.spatialExtent = TPictureSize{static_cast<int>(*width), static_cast<int>(*height)};
        } else if (type == "irot") {
            if (const auto angle = property.Read(1)) found.quarterTurns = static_cast<int>(*angle & 3);
        } else if (type == "clap") {
            found.cleanAperture = true;
        }
    }
    return found;
}

Error NotReadable() { return Error{"ヘッダーから大きさを読めません"}; }

}  // namespace

bool IsIsoMediaFile(std::string_view head) { return head.size() >= 8 && head.substr(4, 4) == "ftyp"; }

Result<TPictureSize> HeifHeaderSize(std::string_view head) {
    if (!IsIsoMediaFile(head)) return NotReadable();
    // 'meta' is a full box: version and flags come before its boxes.
    const auto meta = FindBox(head, "meta");
    if (!meta) return NotReadable();
    const auto item = PrimaryItem(*meta);
    const auto iprp = FindBox(*meta, "iprp", 4);
    if (!item || !iprp) return NotReadable();
    const auto properties = PropertiesOf(*iprp, *item);
    if (!properties || !properties->spatialExtent || properties->cleanAperture) return NotReadable();
    TPictureSize size = *properties->spatialExtent;
    // One or three quarter turns exchange the sides, so 4000 × 3000 becomes 3000 × 4000; two leave
    // them as they are.
    if (properties->quarterTurns % 2 == 1) std::swap(size.Width, size.Height);
    if (spi_picture_size(size.Width, size.Height) != SPI_PICTURE_SIZE_OK) return Error{"画像の大きさが不正です"};
    return size;
}

}  // namespace folivo
