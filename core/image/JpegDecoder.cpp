#include "core/image/JpegDecoder.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include "core/image/AreaScale.h"
#include "core/image/DecodePause.h"
#include "core/image/JpegMessages.h"
#include "core/image/PictureLimits.h"
#include "folivo_spi.h"
#include "spi_jpeg_limits.h"
#include "spi_picture_limits.h"

namespace folivo {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void Quiet(j_common_ptr, int) {}

// The decompressor with its error handling; everything that can longjmp
// runs inside the callers' setjmp scope and touches no C++ object with a
// destructor between setjmp and longjmp.
struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    SpiJpegScanLimit scans{};
    bool givenUp = false;
    Decompressor() {
        info.err = jpeg_std_error(&errors.base);
        // Its reasons reach the user, who reads Japanese.
        errors.base.jpeg_message_table = JapaneseJpegMessages();
        errors.base.last_jpeg_message = kLastJpegMessage;
        errors.base.error_exit = OnError;
        errors.base.emit_message = Quiet;
        jpeg_create_decompress(&info);
        spi_jpeg_limit_scans(&info, &scans);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

Error Failed(const ErrorManager& errors) { return Error{std::string("JPEG ファイルを読めません: ") + errors.message}; }

// Runs every libjpeg call that can longjmp. Only the decompressor, the
// bitmap and the shrinker, all owned by the caller, change between setjmp
// and longjmp, so their state is well defined when an error jumps back.
enum class Refusal { None, TooBig, TooLittleData };

// Whether the decoder's own scale 1/divisor leaves at least twice the
// pixels of a picture shown at `scale` of them. The DCT scales are no
// true area average: a picture decoded just above the size it is shown at
// and shrunk the little rest of the way is soft (24-28 dB from the scan
// averaged straight to that size); one averaged over two or more of the
// decoder's pixels each way keeps its detail (36 dB and more).
bool DctScaleLeavesAnAverage(int divisor, double scale) { return 1.0 / divisor >= 2.0 * scale; }

// The header, the checks before anything is allocated, and the decode set
// up at 1/scaleDenominator, or when scaleDenominator is 0 at the smallest
// DCT scale that leaves scaleX × scaleY of the picture an average.
bool Start(Decompressor& d, std::string_view file, int scaleDenominator, double scaleX, double scaleY,
           Refusal& refusal) {
    if (setjmp(d.errors.jump)) return false;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d.info, TRUE);
    if (spi_picture_size(d.info.image_width, d.info.image_height) == SPI_PICTURE_SIZE_TOO_LARGE) {
        refusal = Refusal::TooBig;
        return false;
    }
    if (!spi_jpeg_header_can_fill(&d.info, d.info.src->bytes_in_buffer)) {
        refusal = Refusal::TooLittleData;
        return false;
    }
    if (scaleDenominator == 0) {
        scaleDenominator = 1;
        for (int divisor : {8, 4, 2})
            if (DctScaleLeavesAnAverage(divisor, std::max(scaleX, scaleY))) {
                scaleDenominator = divisor;
                break;
            }
    }
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    d.info.scale_num = 1;
    d.info.scale_denom = static_cast<unsigned>(scaleDenominator);
    // A picture decoded smaller is shrunk further and averaged anyway: the
    // faster inverse DCT and plain chroma upsampling cost nothing visible
    // there. (Averaged over less than two pixels, as a picture decoded
    // whole and shrunk less than by half is, they do show.)
    d.info.dct_method = scaleDenominator > 1 ? JDCT_IFAST : JDCT_ISLOW;
    d.info.do_fancy_upsampling = scaleDenominator > 1 ? FALSE : TRUE;
    jpeg_start_decompress(&d.info);
    return true;
}

// A decode given up between rows: it fails, its picture unmade.
bool GiveUp(Decompressor& d) {
    d.givenUp = true;
    return false;
}

// Adobe writes CMYK inverted; the four bytes become B, G, R, A in place.
void CmykToBgra(std::uint32_t* row, JDIMENSION width) {
    std::uint8_t* p = reinterpret_cast<std::uint8_t*>(row);
    for (JDIMENSION x = 0; x < width; ++x, p += 4) {
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        p[0] = static_cast<std::uint8_t>(y * k / 255);
        p[1] = static_cast<std::uint8_t>(m * k / 255);
        p[2] = static_cast<std::uint8_t>(c * k / 255);
        p[3] = 0xFF;
    }
}

bool IsCmyk(const Decompressor& d) { return d.info.out_color_space == JCS_CMYK; }

// Every row, even from a file that ends early, straight into the bitmap.
bool ReadRows(Decompressor& d, TBitmap& decoded) {
    if (setjmp(d.errors.jump)) return false;
    while (d.info.output_scanline < d.info.output_height) {
        auto* row = decoded.Row(static_cast<int>(d.info.output_scanline));
        auto* samples = reinterpret_cast<JSAMPROW>(row);
        jpeg_read_scanlines(&d.info, &samples, 1);
        if (IsCmyk(d)) CmykToBgra(row, d.info.output_width);
        if (!GoOnBetweenRows()) return GiveUp(d);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

// Every row through one row of memory into the shrinker.
bool ShrinkRows(Decompressor& d, std::uint32_t* row, AreaShrinker& shrinker) {
    if (setjmp(d.errors.jump)) return false;
    while (d.info.output_scanline < d.info.output_height) {
        auto* samples = reinterpret_cast<JSAMPROW>(row);
        jpeg_read_scanlines(&d.info, &samples, 1);
        if (IsCmyk(d)) CmykToBgra(row, d.info.output_width);
        shrinker.AddRow(row);
        if (!GoOnBetweenRows()) return GiveUp(d);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

// Every row through one row of memory into the shrinkers of the parts it
// falls in, at its part's left edge.
bool ShrinkRowsIntoParts(Decompressor& d, std::uint32_t* row, std::span<const JpegPart> parts, int denominator,
                         std::vector<AreaShrinker>& shrinkers) {
    if (setjmp(d.errors.jump)) return false;
    while (d.info.output_scanline < d.info.output_height) {
        const int y = static_cast<int>(d.info.output_scanline);
        auto* samples = reinterpret_cast<JSAMPROW>(row);
        jpeg_read_scanlines(&d.info, &samples, 1);
        if (IsCmyk(d)) CmykToBgra(row, d.info.output_width);
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (y >= parts[i].top / denominator && y < parts[i].bottom / denominator)
                shrinkers[i].AddRow(row + parts[i].left / denominator);
        if (!GoOnBetweenRows()) return GiveUp(d);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

Error Refused(const Decompressor& d, Refusal refusal) {
    if (refusal == Refusal::TooBig) return Error{"JPEG ファイルの画像が大きすぎます"};
    if (refusal == Refusal::TooLittleData) return Error{std::string("JPEG ファイルが壊れています: ") + kTooLittleData};
    if (d.scans.exceeded) return Error{"JPEG ファイルのスキャンが多すぎます"};
    if (d.givenUp) return Error{"JPEG ファイルの読み込みを途中でやめました"};
    return Failed(d.errors);
}

int Shrunk(JDIMENSION full, double scale) {
    return std::max(1, static_cast<int>(std::ceil(full * std::clamp(scale, 0.0, 1.0))));
}

}  // namespace

Status DecodeJpeg(std::string_view file, TBitmap& bitmap, int scaleDenominator) {
    if (scaleDenominator != 2 && scaleDenominator != 4 && scaleDenominator != 8) scaleDenominator = 1;
    Decompressor d;
    Refusal refusal = Refusal::None;
    if (!Start(d, file, scaleDenominator, 1.0, 1.0, refusal)) return Refused(d, refusal);
    TBitmap decoded;
    decoded.Reshape(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height));
    if (!ReadRows(d, decoded)) return Refused(d, refusal);
    bitmap = std::move(decoded);
    return {};
}

Result<std::pair<int, int>> DecodeJpegShrunk(std::string_view file, TBitmap& bitmap, double scaleX, double scaleY) {
    Decompressor d;
    Refusal refusal = Refusal::None;
    if (!Start(d, file, 0, std::clamp(scaleX, 0.0, 1.0), std::clamp(scaleY, 0.0, 1.0), refusal))
        return Refused(d, refusal);
    const int width = std::min(Shrunk(d.info.image_width, scaleX), static_cast<int>(d.info.output_width));
    const int height = std::min(Shrunk(d.info.image_height, scaleY), static_cast<int>(d.info.output_height));
    TBitmap decoded;
    if (width == static_cast<int>(d.info.output_width) && height == static_cast<int>(d.info.output_height)) {
        decoded.Reshape(width, height);
        if (!ReadRows(d, decoded)) return Refused(d, refusal);
    } else {
        PixelBuffer row(d.info.output_width);
        AreaShrinker shrinker(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height), width,
                              height, decoded);
        if (!ShrinkRows(d, row.data(), shrinker)) return Refused(d, refusal);
    }
    bitmap = std::move(decoded);
    return std::pair<int, int>(static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height));
}

Result<std::vector<TBitmap>> DecodeJpegParts(std::string_view file, std::span<const JpegPart> parts) {
    Result<std::pair<int, int>> size = JpegSize(file);
    if (!size) return size.error();
    const auto [fullWidth, fullHeight] = *size;
    for (const JpegPart& part : parts)
        if (part.left < 0 || part.top < 0 || part.right > fullWidth || part.bottom > fullHeight ||
            part.width < 1 || part.height < 1 || part.width > part.right - part.left ||
            part.height > part.bottom - part.top)
            return Error{"JPEG の一部として切り出せない範囲です"};
    // The smallest DCT scale that leaves every part an average down to its
    // size, with its edges on whole pixels of the scaled picture.
    int denominator = 1;
    for (const int candidate : {8, 4, 2}) {
        const bool fits = std::all_of(parts.begin(), parts.end(), [candidate](const JpegPart& p) {
            const double scale = std::max(static_cast<double>(p.width) / (p.right - p.left),
                                          static_cast<double>(p.height) / (p.bottom - p.top));
            return p.left % candidate == 0 && p.top % candidate == 0 && p.right % candidate == 0 &&
                   p.bottom % candidate == 0 && DctScaleLeavesAnAverage(candidate, scale);
        });
        if (fits) {
            denominator = candidate;
            break;
        }
    }
    Decompressor d;
    Refusal refusal = Refusal::None;
    if (!Start(d, file, denominator, 1.0, 1.0, refusal)) return Refused(d, refusal);
    std::vector<TBitmap> out(parts.size());
    std::vector<AreaShrinker> shrinkers;
    shrinkers.reserve(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        shrinkers.emplace_back((parts[i].right - parts[i].left) / denominator,
                               (parts[i].bottom - parts[i].top) / denominator, parts[i].width, parts[i].height,
                               out[i]);
    PixelBuffer row(d.info.output_width);
    if (!ShrinkRowsIntoParts(d, row.data(), parts, denominator, shrinkers)) return Refused(d, refusal);
    return out;
}

namespace {

bool ReadSize(Decompressor& d, std::string_view file) {
    if (setjmp(d.errors.jump)) return false;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d.info, TRUE);
    return true;
}

}  // namespace

Result<std::pair<int, int>> JpegSize(std::string_view file) {
    Decompressor d;
    if (!ReadSize(d, file)) return Failed(d.errors);
    return std::pair<int, int>(static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height));
}

Result<std::pair<int, int>> JpegHeadSize(std::string_view head, std::uint64_t fileSize) {
    Decompressor d;
    if (!ReadSize(d, head)) return Failed(d.errors);
    const std::uint64_t headers = head.size() - d.info.src->bytes_in_buffer;
    if (!spi_jpeg_header_can_fill(&d.info, fileSize > headers ? fileSize - headers : 0))
        return Error{std::string("JPEG ファイルが壊れています: ") + kTooLittleData};
    return std::pair<int, int>(static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height));
}

}  // namespace folivo
