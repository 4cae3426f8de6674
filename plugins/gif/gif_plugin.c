/*
 * GIF decoder plug-in: the first frame of the file, painted onto a white
 * canvas the size of the logical screen. Transparent pixels, and indexes
 * beyond the colour table, stay white. Only the first frame is read, so a
 * damaged later frame does not stop the picture from showing; a frame cut
 * short is refused rather than shown half-drawn. A frame larger than the
 * rest of the file could fill is refused before it is allocated, and a
 * screen far larger than its frame is not allocated: the frame is the
 * picture then.
 */
#include "spi_decoder.h"
#include "spi_picture_limits.h"

#include <gif_lib.h>
#include <stdlib.h>
#include <string.h>

enum { GIF_MAGIC_SIZE = 6 };

/* giflib treats a short read as a broken file, which is what we want for a
   truncated image. */
static int read_from_memory(GifFileType* gif, GifByteType* out, int count) {
    return (int)spi_memory_read((SpiMemorySource*)gif->UserData, out, count > 0 ? (size_t)count : 0);
}

static int has_gif_magic(const uint8_t* head) {
    return memcmp(head, "GIF87a", GIF_MAGIC_SIZE) == 0 || memcmp(head, "GIF89a", GIF_MAGIC_SIZE) == 0;
}

/* Row of the frame that the i-th stored row belongs to: interlaced frames
   store every 8th row from 0, then every 8th from 4, every 4th from 2 and
   every 2nd from 1. */
static uint32_t frame_row(uint32_t i, uint32_t height, int interlaced) {
    if (!interlaced) return i;
    static const uint32_t start[4] = {0, 4, 2, 1};
    static const uint32_t step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        uint32_t rows = height > start[pass] ? (height - start[pass] + step[pass] - 1) / step[pass] : 0;
        if (i < rows) return start[pass] + i * step[pass];
        i -= rows;
    }
    return height; /* not reached for i < height */
}

static void paint_row(uint8_t* bgr, const GifPixelType* indexes, uint32_t count, const ColorMapObject* map,
                      int transparent) {
    for (uint32_t x = 0; x < count; ++x, bgr += 3) {
        int index = indexes[x];
        if (index == transparent || index >= map->ColorCount) continue;
        const GifColorType* c = &map->Colors[index];
        bgr[0] = c->Blue;
        bgr[1] = c->Green;
        bgr[2] = c->Red;
    }
}

static uint32_t max_u32(uint32_t a, uint32_t b) { return a > b ? a : b; }

/* How much larger than its first frame a screen may be and still be the
   canvas, when it is not small anyway: an animation may well start with a
   frame that covers a part of the screen. */
enum { GIF_SCREEN_PER_FRAME = 4 };

static int32_t decode_first_frame(GifFileType* gif, const SpiMemorySource* source, int transparent, SpiDib24* dib,
                                  const SpiProgress* progress) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) return SPI_BROKEN_DATA;
    const GifImageDesc* frame = &gif->Image;
    const ColorMapObject* map = frame->ColorMap ? frame->ColorMap : gif->SColorMap;
    if (!map || frame->Width <= 0 || frame->Height <= 0 || frame->Left < 0 || frame->Top < 0) return SPI_BROKEN_DATA;
    uint32_t left = (uint32_t)frame->Left, top = (uint32_t)frame->Top;
    uint32_t width = (uint32_t)frame->Width, height = (uint32_t)frame->Height;
    uint64_t frame_pixels = (uint64_t)width * height;
    if (!spi_data_can_fill(frame_pixels, (uint64_t)(source->size - source->pos) * SPI_GIF_PIXELS_PER_BYTE))
        return SPI_BROKEN_DATA;

    /* A frame reaching past the logical screen (or a screen of 0 x 0, which
       some writers emit) widens the canvas instead of being cut off. */
    uint32_t canvas_w = max_u32(gif->SWidth > 0 ? (uint32_t)gif->SWidth : 0, left + width);
    uint32_t canvas_h = max_u32(gif->SHeight > 0 ? (uint32_t)gif->SHeight : 0, top + height);
    if (!spi_data_can_fill((uint64_t)canvas_w * canvas_h, frame_pixels * GIF_SCREEN_PER_FRAME)) {
        canvas_w = width;
        canvas_h = height;
        left = top = 0;
    }
    int32_t result = spi_dib24_create(dib, canvas_w, canvas_h);
    if (result != SPI_OK) return result;
    spi_dib24_fill_white(dib);

    GifPixelType* line = (GifPixelType*)malloc(width);
    if (!line) return SPI_NO_MEMORY;
    for (uint32_t i = 0; i < height && result == SPI_OK; ++i) {
        if (DGifGetLine(gif, line, (int)width) == GIF_ERROR) {
            result = SPI_BROKEN_DATA;
            break;
        }
        uint32_t y = top + frame_row(i, height, frame->Interlace);
        paint_row(spi_dib24_row(dib, y) + (size_t)left * 3, line, width, map, transparent);
        if (spi_progress_cancelled(progress, (int32_t)i + 1, (int32_t)height)) result = SPI_CANCELLED;
    }
    free(line);
    return result;
}

/* The graphic control extension before the first frame carries its
   transparent colour index; every other extension is skipped. */
static int32_t read_extension(GifFileType* gif, int* transparent) {
    int code;
    GifByteType* block;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return SPI_BROKEN_DATA;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) *transparent = gcb.TransparentColor;
    }
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return SPI_BROKEN_DATA;
    }
    return SPI_OK;
}

static int32_t decode_records(GifFileType* gif, SpiDib24* dib, const SpiProgress* progress) {
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return SPI_BROKEN_DATA;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return decode_first_frame(gif, (const SpiMemorySource*)gif->UserData, transparent, dib, progress);
        if (type != EXTENSION_RECORD_TYPE) return SPI_BROKEN_DATA; /* the trailer or junk before any frame */
        int32_t result = read_extension(gif, &transparent);
        if (result != SPI_OK) return result;
    }
}

static int32_t decode_gif(const uint8_t* data, size_t size, SpiDib24* dib, const SpiProgress* progress) {
    SpiMemorySource source = {data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, read_from_memory, &error);
    if (!gif) return error == D_GIF_ERR_NOT_ENOUGH_MEM ? SPI_NO_MEMORY : SPI_BROKEN_DATA;
    int32_t result = decode_records(gif, dib, progress);
    DGifCloseFile(gif, &error);
    return result;
}

const SpiDecoder spi_decoder = {
    {"00IN", "Folivo GIF decoder 1.0", "*.gif", "GIF file"},
    GIF_MAGIC_SIZE,
    has_gif_magic,
    decode_gif,
    NULL,
    NULL,
};
