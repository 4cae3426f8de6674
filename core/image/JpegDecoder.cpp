#include "core/image/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include "core/image/PictureLimits.h"
#include "folivo_spi.h"
#include "spi_jpeg_limits.h"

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
    Decompressor() {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = OnError;
        errors.base.emit_message = Quiet;
        jpeg_create_decompress(&info);
        spi_jpeg_limit_scans(&info, &scans);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

Error Failed(const ErrorManager& errors) { return Error{std::string("JPEG ファイルを読めません: ") + errors.message}; }

// Runs every libjpeg call that can longjmp. Only the decompressor and the
// bitmap, both owned by the caller, change between setjmp and longjmp, so
// their state is well defined when an error jumps back.
enum class Refusal { None, TooBig, TooLittleData };

bool DecodeInto(Decompressor& d, std::string_view file, TBitmap& decoded, int scaleDenominator, Refusal& refusal) {
    if (setjmp(d.errors.jump)) return false;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d.info, TRUE);
    if (d.info.image_width > SPI_MAX_SIDE || d.info.image_height > SPI_MAX_SIDE ||
        static_cast<std::uint64_t>(d.info.image_width) * d.info.image_height > SPI_MAX_PIXELS) {
        refusal = Refusal::TooBig;
        return false;
    }
    if (!spi_jpeg_header_can_fill(&d.info, d.info.src->bytes_in_buffer)) {
        refusal = Refusal::TooLittleData;
        return false;
    }
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    d.info.scale_num = 1;
    d.info.scale_denom = static_cast<unsigned>(scaleDenominator);
    // A picture decoded smaller is shrunk further and averaged anyway: the
    // faster inverse DCT and plain chroma upsampling cost nothing visible there.
    d.info.dct_method = scaleDenominator > 1 ? JDCT_IFAST : JDCT_ISLOW;
    d.info.do_fancy_upsampling = scaleDenominator > 1 ? FALSE : TRUE;
    jpeg_start_decompress(&d.info);
    // Every row is written below, even from a file that ends early.
    decoded.Reshape(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height));
    while (d.info.output_scanline < d.info.output_height) {
        auto* row = reinterpret_cast<JSAMPROW>(decoded.Row(static_cast<int>(d.info.output_scanline)));
        jpeg_read_scanlines(&d.info, &row, 1);
        if (cmyk) {
            // Adobe writes CMYK inverted; the four bytes become B, G, R, A in place.
            std::uint8_t* p = reinterpret_cast<std::uint8_t*>(row);
            for (JDIMENSION x = 0; x < d.info.output_width; ++x, p += 4) {
                unsigned c = p[0], m = p[1], y = p[2], k = p[3];
                p[0] = static_cast<std::uint8_t>(y * k / 255);
                p[1] = static_cast<std::uint8_t>(m * k / 255);
                p[2] = static_cast<std::uint8_t>(c * k / 255);
                p[3] = 0xFF;
            }
        }
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

}  // namespace

Status DecodeJpeg(std::string_view file, TBitmap& bitmap, int scaleDenominator) {
    if (scaleDenominator != 2 && scaleDenominator != 4 && scaleDenominator != 8) scaleDenominator = 1;
    Decompressor d;
    TBitmap decoded;
    Refusal refusal = Refusal::None;
    if (!DecodeInto(d, file, decoded, scaleDenominator, refusal)) {
        if (refusal == Refusal::TooBig) return Error{"JPEG ファイルの画像が大きすぎます"};
        if (refusal == Refusal::TooLittleData)
            return Error{std::string("JPEG ファイルが壊れています: ") + kTooLittleData};
        if (d.scans.exceeded) return Error{"JPEG ファイルのスキャンが多すぎます"};
        return Failed(d.errors);
    }
    bitmap = std::move(decoded);
    return {};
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
