/*
 * Builds PNG, GIF and WebP files in memory from pixels the caller gives, through libpng, giflib,
 * libwebp and, for PNGs the simple libpng call is not used for, chunks put together by hand with
 * zlib. The 8-bit PNG encoders share one writer, and the GIF encoder opens a stream that appends
 * to its result and then adds the frames in turn. Library failures that are checked become
 * std::runtime_error, mostly after the library's objects have been released.
 */
#include "encoders.h"

#include <gif_lib.h>
#include <png.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace {

// The format decides how many bytes a pixel takes, and the row stride of 0 tells libpng that rows
// follow each other without gaps. `pixels` must therefore hold width * height whole pixels.
Bytes writePng(int width, int height, uint32_t format, const void* pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    // With no buffer to write to, libpng just reports the size needed; the second call does the
    // writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr))
        throw std::runtime_error("png_image_write_to_memory failed");
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr))
        throw std::runtime_error("png_image_write_to_memory failed");
    out.resize(size);
    return out;
}

// Most significant byte first, as PNG stores its numbers: 300 becomes 0, 0, 1, 44.
void putBigEndian32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putPngChunk(Bytes& out, const char type[4], const Bytes& data) {
    putBigEndian32(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is marked after
    // the length has gone in.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian32(out, static_cast<uint32_t>(crc32(0, out.data() + start, out.size() - start)));
}

// giflib insists on colour tables of 2, 4, ... 256 entries.
ColorMapObject* makeColorMap(const std::vector<Rgb>& colors) {
    // Three colours give a table of 4 with one black entry at the end; a single colour still gives
    // 2. giflib copies the entries, and the caller frees the map.
    int count = 2;
    while (count < static_cast<int>(colors.size())) count *= 2;
    std::vector<GifColorType> entries(count, GifColorType{0, 0, 0});
    for (size_t i = 0; i < colors.size(); ++i) entries[i] = GifColorType{colors[i].r, colors[i].g, colors[i].b};
    return GifMakeMapObject(count, entries.data());
}

// giflib's write callback. UserData is the Bytes passed to EGifOpen, and returning the full size
// tells giflib that nothing was cut short.
int appendToBytes(GifFileType* gif, const GifByteType* data, int size) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + size);
    return size;
}

// Rows in the order an interlaced GIF stores them.
std::vector<int> storedRowOrder(int height, bool interlaced) {
    std::vector<int> order;
    if (!interlaced) {
        for (int y = 0; y < height; ++y) order.push_back(y);
        return order;
    }
    // Four passes, each filling gaps the earlier ones left. A height of 10 gives 0, 8, then 4,
    // then 2, 6, then 1, 3, 5, 7, 9.
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass]) order.push_back(y);
    return order;
}

// Turns a failed library call into an exception carrying the call's name. Whatever the caller
// still holds at that point has to be released first or by a handler.
void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

void putGifFrame(GifFileType* gif, const GifFrame& frame) {
    // A graphic control extension applies to the image that follows it, so it must be written
    // before the image descriptor.
    if (frame.transparentIndex >= 0 || frame.delay > 0) {
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, frame.delay, frame.transparentIndex};
        GifByteType extension[4];
        size_t size = EGifGCBToExtension(&gcb, extension);
        check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), extension) == GIF_OK,
              "EGifPutExtension");
    }
    // A null local table makes the frame use the global one.
    ColorMapObject* local = frame.colors.empty() ? nullptr : makeColorMap(frame.colors);
    int put = EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, local);
    // giflib has made its own copy by now. Freeing ours before the check keeps a failure from
    // leaking it.
    GifFreeMapObject(local);
    check(put == GIF_OK, "EGifPutImageDesc");
    Bytes row(frame.width);
    for (int y : storedRowOrder(frame.height, frame.interlaced)) {
        // The indexes are kept top row first, so y picks the source row while the loop sets the
        // order of writing. The copy is needed because EGifPutLine takes a line it may change, and
        // the frame is const.
        std::memcpy(row.data(), frame.indexes.data() + static_cast<size_t>(y) * frame.width, frame.width);
        check(EGifPutLine(gif, row.data(), frame.width) == GIF_OK, "EGifPutLine");
    }
}

}  // namespace

// Rgba's four bytes lie in the order r, g, b, a, which is the layout PNG_FORMAT_RGBA reads, so the
// vector goes in without conversion.
Bytes encodePngRgba(int width, int height, const std::vector<Rgba>& pixels) {
    return writePng(width, height, PNG_FORMAT_RGBA, pixels.data());
}

Bytes encodePngGray(int width, int height, const Bytes& samples) {
    return writePng(width, height, PNG_FORMAT_GRAY, samples.data());
}

Bytes encodePngGrayAlpha(int width, int height, const Bytes& samples) {
    return writePng(width, height, PNG_FORMAT_GA, samples.data());
}

// The size is written as given and no pixels are allocated for it, so even a huge picture costs a
// few dozen bytes here.
Bytes pngHeaderOnly(uint32_t width, uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    putBigEndian32(ihdr, width);
    putBigEndian32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});  // 8-bit gray, deflate, adaptive filters, not interlaced
    putPngChunk(out, "IHDR", ihdr);
    putPngChunk(out, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});  // deflate of nothing
    putPngChunk(out, "IEND", {});
    return out;
}

Bytes encodePngRgb16(int width, int height, const std::vector<uint16_t>& samples) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    putBigEndian32(ihdr, static_cast<uint32_t>(width));
    putBigEndian32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {16, 2, 0, 0, 0});  // 16-bit RGB, deflate, adaptive filters, not interlaced
    putPngChunk(out, "IHDR", ihdr);
    Bytes rows;
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter type, so a picture 2 pixels wide takes 1 + 2 * 3 * 2 =
        // 13 bytes a row.
        rows.push_back(0);  // no filter
        for (int i = 0; i < width * 3; ++i) {
            uint16_t sample = samples[static_cast<size_t>(y) * width * 3 + i];
            // PNG stores 16-bit samples high byte first, whatever the machine's own order.
            rows.insert(rows.end(), {uint8_t(sample >> 8), uint8_t(sample)});
        }
    }
    // compressBound gives the worst case for the buffer; compress then sets `size` to what it
    // used, and the rest is cut off before the chunk is written.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(size);
    if (compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size())) != Z_OK)
        throw std::runtime_error("compress failed");
    packed.resize(size);
    putPngChunk(out, "IDAT", packed);
    putPngChunk(out, "IEND", {});
    return out;
}

Bytes encodeGif(int screenWidth, int screenHeight, const std::vector<Rgb>& globalColors,
                const std::vector<GifFrame>& frames) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToBytes, &error);
    check(gif != nullptr, "EGifOpen");
    // Has to come before the screen descriptor, since the version is part of the header written
    // with it.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = globalColors.empty() ? nullptr : makeColorMap(globalColors);
    int put = EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, global);
    GifFreeMapObject(global);
    try {
        // The result of the screen descriptor is checked inside the try, so that a failure there
        // also closes the stream.
        check(put == GIF_OK, "EGifPutScreenDesc");
        for (const GifFrame& frame : frames) putGifFrame(gif, frame);
    } catch (...) {
        EGifCloseFile(gif, &error);
        throw;
    }
    // Closing writes the trailer, so `out` is a complete file only after this call.
    check(EGifCloseFile(gif, &error) == GIF_OK, "EGifCloseFile");
    return out;
}

Bytes encodeWebpLossless(int width, int height, const std::vector<Rgba>& pixels) {
    uint8_t* data = nullptr;
    size_t size =
        WebPEncodeLosslessRGBA(reinterpret_cast<const uint8_t*>(pixels.data()), width, height, width * 4, &data);
    check(size > 0, "WebPEncodeLosslessRGBA");
    Bytes out(data, data + size);
    WebPFree(data);
    return out;
}

// Encoded at quality 90, so decoded pixels come back close to those given, not equal to them.
Bytes encodeWebpLossy(int width, int height, const std::vector<Rgb>& pixels) {
    uint8_t* data = nullptr;
    size_t size = WebPEncodeRGB(reinterpret_cast<const uint8_t*>(pixels.data()), width, height, width * 3, 90, &data);
    check(size > 0, "WebPEncodeRGB");
    Bytes out(data, data + size);
    WebPFree(data);
    return out;
}

Bytes encodeAnimatedWebp(int width, int height, const std::vector<std::vector<Rgba>>& frames) {
    WebPAnimEncoderOptions options;
    check(WebPAnimEncoderOptionsInit(&options), "WebPAnimEncoderOptionsInit");
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    check(encoder != nullptr, "WebPAnimEncoderNew");
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    int timestamp = 0;
    bool ok = true;
    for (const auto& frame : frames) {
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.use_argb = 1;
        picture.width = width;
        picture.height = height;
        // Once `ok` is false the remaining frames are no longer encoded, but the loop still frees
        // each picture it sets up.
        ok = ok && WebPPictureImportRGBA(&picture, reinterpret_cast<const uint8_t*>(frame.data()), width * 4) &&
             WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        WebPPictureFree(&picture);
        timestamp += 100;
    }
    WebPData data;
    WebPDataInit(&data);
    // The null frame marks the end of the animation and so gives the last frame its length: two
    // frames start at 0 and 100 ms, and the end at 200 ms leaves 100 ms for the second.
    ok = ok && WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr) && WebPAnimEncoderAssemble(encoder, &data);
    // A failure copies nothing and is thrown further down, after the data and the encoder have
    // been released.
    Bytes out(data.bytes, data.bytes + (ok ? data.size : 0));
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    check(ok, "WebPAnimEncoder");
    return out;
}

Bytes webpWithChunk(const Bytes& plain, const char fourcc[4], const std::string& payload) {
    WebPData image{plain.data(), plain.size()}, chunk{reinterpret_cast<const uint8_t*>(payload.data()), payload.size()};
    // The 1 here and in WebPMuxSetChunk asks for copies, so the mux does not depend on the
    // caller's buffers.
    WebPMux* mux = WebPMuxCreate(&image, 1);
    WebPData out;
    WebPDataInit(&out);
    const bool ok = mux && WebPMuxSetChunk(mux, fourcc, &chunk, 1) == WEBP_MUX_OK && WebPMuxAssemble(mux, &out) == WEBP_MUX_OK;
    // `out` was set to empty above, so this copy also works when a step failed; the check waits
    // until both objects are freed.
    Bytes file(out.bytes, out.bytes + out.size);
    WebPDataClear(&out);
    WebPMuxDelete(mux);
    check(ok, "WebPMuxSetChunk");
    return file;
}
