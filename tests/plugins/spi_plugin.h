// Test-side access to a plug-in: opened with dlopen() from its .spi file and
// called directly, the way the host does, so the plug-ins can be tested
// without the host.
#pragma once

#include "folivo_spi.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The answer of one GetPicture call; owns the two blocks it received.
class Picture {
public:
    Picture() = default;
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    int32_t code = SPI_INTERNAL_ERROR;
    SpiHandle info = nullptr;
    SpiHandle bits = nullptr;
    // On failure: whether the plug-in left *info and *bits as they were.
    bool outputsUntouched = true;

    const SpiBitmapInfoHeader& header() const;
    const uint8_t* pixelBlock() const { return static_cast<const uint8_t*>(spi_lock(bits)); }
};

class SpiPlugin {
public:
    // Opens each path once; plug-ins stay loaded so that leak reports can
    // still name their functions at exit.
    static const SpiPlugin& at(const std::string& path);

    bool loaded() const { return handle_ != nullptr; }
    void* symbol(const char* name) const;
    std::string info(int32_t no) const;
    // Hands over the first SPI_HEAD_SIZE bytes, padded with zeros like the host.
    bool isSupported(const Bytes& file) const;
    Picture decode(const Bytes& file, SpiProgressCallback progress = nullptr, intptr_t user = 0,
                   uint32_t flag = SPI_INPUT_MEMORY) const;

private:
    explicit SpiPlugin(const std::string& path);
    void* handle_ = nullptr;
};

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // top row first
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const RgbImage&) const = default;
};

// Reads a successful answer that must be a 24-bit DIB (either row order),
// checking its header and block sizes with test failures; an empty image
// comes back when it is unusable.
RgbImage toRgbImage(const Picture& picture);

// Progress calls seen by recordProgress, passed as the callback's user value.
struct ProgressLog {
    std::vector<std::pair<int32_t, int32_t>> calls;
    int32_t answer = 0;  // what the callback returns: nonzero asks to cancel
};
int32_t recordProgress(int32_t done, int32_t total, intptr_t user);
