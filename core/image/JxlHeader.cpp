/*
 * Finds a JPEG XL picture's upright size from the first bytes of its file, without decoding it.
 * JxlHeaderSize checks the signature, has Codestream locate the codestream bare or inside its
 * container, then takes fields from it through one BitReader. The reader only moves forward, so
 * the reads must keep the order of the format: height, ratio, width if no ratio gives it, then
 * orientation. Running out of bytes at any step ends in the same error, which ReadPictureSize
 * answers by trying a longer head.
 */
#include "core/image/JxlHeader.h"

#include <cstdint>
#include <optional>

#include "core/image/PictureSize.h"
#include "spi_picture_limits.h"

namespace folivo {

namespace {

// The explicit length is needed because the signature starts with NUL bytes, at which a plain C
// string would end.
constexpr std::string_view kContainerSignature("\0\0\0\x0CJXL \x0D\x0A\x87\x0A", 12);

// A codestream's fields are read least significant bit first.
class BitReader {
public:
    explicit BitReader(std::string_view bytes) : FBytes(bytes) {}
    std::optional<std::uint32_t> Bits(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++FBit) {
            if (FBit / 8 >= FBytes.size()) return std::nullopt;
            value |= static_cast<std::uint32_t>((static_cast<unsigned char>(FBytes[FBit / 8]) >> (FBit % 8)) & 1) << i;
        }
        return value;
    }
    // A side's length: a two-bit choice of 9, 13, 18 or 30 bits, plus one.
    std::optional<std::uint32_t> SideLength() {
        // A choice of 1 reads 13 bits, so a stored 1079 gives 1080; the largest result, 2^30,
        // still fits an int.
        static constexpr int kBits[] = {9, 13, 18, 30};
        const auto choice = Bits(2);
        if (!choice) return std::nullopt;
        const auto value = Bits(kBits[*choice]);
        if (!value) return std::nullopt;
        return *value + 1;
    }

private:
    std::string_view FBytes;
    std::size_t FBit = 0;
};

// The codestream inside a container: the body of its 'jxlc' box, or of its
// first 'jxlp' box after that box's index.
std::optional<std::string_view> Codestream(std::string_view head) {
    if (head.substr(0, 2) == "\xFF\x0A") return head;
    // Relies on the caller having checked the signature: a head shorter than 12 bytes would make
    // the subtraction below wrap round.
    std::size_t at = kContainerSignature.size();
    while (head.size() - at >= 8) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(head[at + i])); };
        std::uint64_t size = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        const std::string_view type = head.substr(at + 4, 4);
        std::size_t header = 8;
        // A size of 1 means the real one follows the type as 64 bits, making the box header 16
        // bytes long.
        if (size == 1) {
            if (head.size() - at < 16) return std::nullopt;
            size = 0;
            for (std::size_t i = 8; i < 16; ++i) size = size << 8 | byte(i);
            header = 16;
        }
        // Tested before the size is checked, since this box usually runs past the end of a partial
        // head.
        if (type == "jxlc") return head.substr(at + header);
        if (type == "jxlp") return head.size() - at >= header + 4 ? std::optional(head.substr(at + header + 4)) : std::nullopt;
        // Refusing a size below the header's, 0 included, keeps the loop advancing; the upper
        // bound keeps `at` within head.
        if (size < header || size > head.size() - at) return std::nullopt;
        at += static_cast<std::size_t>(size);
    }
    return std::nullopt;
}

Error NotReadable() { return Error{"ヘッダーから大きさを読めません"}; }

}  // namespace

bool IsJxlFile(std::string_view head) {
    return head.substr(0, 2) == "\xFF\x0A" || head.substr(0, kContainerSignature.size()) == kContainerSignature;
}

Result<TPictureSize> JxlHeaderSize(std::string_view head) {
    if (!IsJxlFile(head)) return NotReadable();
    const auto codestream = Codestream(head);
    if (!codestream || codestream->size() < 2) return NotReadable();
    BitReader reader(codestream->substr(2));
    const auto small = reader.Bits(1);
    if (!small) return NotReadable();
    std::optional<std::uint32_t> height, width;
    if (*small) {
        const auto eighths = reader.Bits(5);
        if (eighths) height = (*eighths + 1) * 8;
    } else {
        height = reader.SideLength();
    }
    const auto ratio = reader.Bits(3);
    if (!height || !ratio) return NotReadable();
    // Widths the size header gives as a ratio of the height.
    static constexpr std::uint32_t kRatios[8][2] = {{0, 0}, {1, 1}, {12, 10}, {4, 3}, {3, 2}, {16, 9}, {5, 4}, {2, 1}};
    if (*ratio != 0) {
        // Multiplied in 64 bits before dividing: ratio 5 with height 1080 gives 1080 * 16 / 9 =
        // 1920.
        width = static_cast<std::uint32_t>(std::uint64_t{*height} * kRatios[*ratio][0] / kRatios[*ratio][1]);
    } else if (*small) {
        const auto eighths = reader.Bits(5);
        if (eighths) width = (*eighths + 1) * 8;
    } else {
        width = reader.SideLength();
    }
    // The image metadata's first fields: all defaults, or whether extra
    // fields (the orientation first) follow.
    const auto allDefault = reader.Bits(1);
    if (!width || !allDefault) return NotReadable();
    int orientation = 1;
    if (!*allDefault) {
        const auto extraFields = reader.Bits(1);
        if (!extraFields) return NotReadable();
        if (*extraFields) {
            const auto stored = reader.Bits(3);
            if (!stored) return NotReadable();
            orientation = static_cast<int>(*stored) + 1;
        }
    }
    if (spi_picture_size(*width, *height) != SPI_PICTURE_SIZE_OK) return Error{"画像の大きさが不正です"};
    // Orientations 5 to 8 lay the picture on its side: a stored 5 becomes 6, and 1920 × 1080 is
    // returned as 1080 × 1920.
    if (orientation > 4) std::swap(width, height);
    return TPictureSize{static_cast<int>(*width), static_cast<int>(*height)};
}

}  // namespace folivo
