/*
 * Loads a plug-in's shared library, calls its exported functions by name and turns what comes back
 * into values a test can compare. SpiPlugin::at hands out one opened plug-in per path; decode
 * fills a Picture, which owns the info and bits blocks of a successful call, and toRgbImage checks
 * those blocks and copies them into an RgbImage. A missing export or unusable picture becomes a
 * gtest failure with an empty or false result, so the test itself can go on.
 */
#include "spi_plugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {
// A handle no plug-in could make, put in *info and *bits before a call so a
// failed call that writes them is caught.
SpiBlock untouchedMarker;
SpiHandle const kUntouched = &untouchedMarker;
}  // namespace

Picture::Picture(Picture&& other) noexcept
    : code(other.code), info(other.info), bits(other.bits), outputsUntouched(other.outputsUntouched) {
    // Without this both destructors would free the same two blocks.
    other.info = other.bits = nullptr;
}

// Swapping hands this object's old blocks to other, whose destructor frees them; assigning a
// Picture to itself changes nothing.
Picture& Picture::operator=(Picture&& other) noexcept {
    std::swap(code, other.code);
    std::swap(info, other.info);
    std::swap(bits, other.bits);
    std::swap(outputsUntouched, other.outputsUntouched);
    return *this;
}

Picture::~Picture() {
    spi_free(info);
    spi_free(bits);
}

// Gives an all-zero header when spi_lock returns null, so callers can read fields unchecked.
// Otherwise the reference points into the info block and must not outlive it.
const SpiBitmapInfoHeader& Picture::header() const {
    static const SpiBitmapInfoHeader empty{};
    auto* h = static_cast<const SpiBitmapInfoHeader*>(spi_lock(info));
    return h ? *h : empty;
}

// RTLD_NOW makes an unresolved symbol fail here instead of at the first call; RTLD_LOCAL keeps the
// plug-ins' equally named exports apart. After a failed open handle_ is null and symbol() finds
// nothing.
SpiPlugin::SpiPlugin(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

const SpiPlugin& SpiPlugin::at(const std::string& path) {
    static std::map<std::string, std::unique_ptr<SpiPlugin>> opened;
    // A path that failed to open keeps its slot too, so it is not tried again.
    auto& slot = opened[path];
    if (!slot) slot.reset(new SpiPlugin(path));
    return *slot;
}

void* SpiPlugin::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

std::string SpiPlugin::info(int32_t no) const {
    auto fn = reinterpret_cast<SpiGetPluginInfoFn>(symbol("GetPluginInfo"));
    if (!fn) {
        ADD_FAILURE() << "GetPluginInfo missing";
        return {};
    }
    char buf[SPI_INFO_BUFFER_SIZE] = {};
    // One byte less than the zeroed buffer is offered, so the text stays terminated even when the
    // plug-in fills the whole length.
    fn(no, buf, SPI_INFO_BUFFER_SIZE - 1);
    return buf;
}

bool SpiPlugin::isSupported(const Bytes& file) const {
    auto fn = reinterpret_cast<SpiIsSupportedFn>(symbol("IsSupported"));
    if (!fn) {
        ADD_FAILURE() << "IsSupported missing";
        return false;
    }
    // A short file is padded so that a plug-in reading the full head stays in bounds; a longer one
    // is copied whole.
    Bytes head(std::max<size_t>(file.size(), SPI_HEAD_SIZE), 0);
    std::copy(file.begin(), file.end(), head.begin());
    return fn(nullptr, head.data()) != 0;
}

Picture SpiPlugin::decode(const Bytes& file, SpiProgressCallback progress, intptr_t user, uint32_t flag) const {
    Picture picture;
    auto fn = reinterpret_cast<SpiGetPictureFn>(symbol("GetPicture"));
    if (!fn) {
        ADD_FAILURE() << "GetPicture missing";
        return picture;
    }
    // An exact-size copy so reading past the end shows up under AddressSanitizer.
    auto data = std::make_unique<char[]>(file.size());
    std::memcpy(data.get(), file.data(), file.size());
    SpiHandle info = kUntouched, bits = kUntouched;
    picture.code = fn(data.get(), static_cast<intptr_t>(file.size()), flag, &info, &bits, progress, user);
    // The handles are taken over only on success: after a failure they may still be the marker,
    // which ~Picture must not free.
    if (picture.code == SPI_OK) {
        picture.info = info;
        picture.bits = bits;
    } else {
        picture.outputsUntouched = info == kUntouched && bits == kUntouched;
    }
    return picture;
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

RgbImage toRgbImage(const Picture& picture) {
    EXPECT_EQ(picture.code, SPI_OK);
    const SpiBitmapInfoHeader& h = picture.header();
    if (picture.code != SPI_OK || !spi_lock(picture.info) || !picture.pixelBlock()) {
        ADD_FAILURE() << "no picture";
        return {};
    }
    EXPECT_GE(spi_size(picture.info), sizeof(SpiBitmapInfoHeader));
    EXPECT_EQ(h.size, sizeof(SpiBitmapInfoHeader));
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.compression, SPI_RGB);
    EXPECT_EQ(h.clrUsed, 0u);
    if (h.bitCount != 24 || h.width <= 0 || h.height == 0) {
        ADD_FAILURE() << "not a 24-bit picture: " << h.bitCount << " bits, " << h.width << " x " << h.height;
        return {};
    }
    RgbImage image;
    image.width = h.width;
    // A negative height marks rows stored top first.
    image.height = h.height < 0 ? -h.height : h.height;
    // Rows are padded to a multiple of four bytes: a width of 5 has 15 bytes of samples and a
    // stride of 16.
    size_t stride = (static_cast<size_t>(image.width) * 3 + 3) & ~size_t{3};
    if (spi_size(picture.bits) < stride * image.height) {
        ADD_FAILURE() << "pixel block of " << spi_size(picture.bits) << " bytes is too small";
        return {};
    }
    image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        // With a positive height the bottom row is stored first: for 4 rows, y = 0 reads stored
        // row 3. Samples lie as blue, green, red, hence the reversed indexes below.
        int stored = h.height < 0 ? y : image.height - 1 - y;
        const uint8_t* row = picture.pixelBlock() + stride * stored;
        for (int x = 0; x < image.width; ++x) image.pixels.push_back({row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    return image;
}

// user must be the address of a ProgressLog that lives through the whole decode; decode's default
// of 0 would not do with this callback.
int32_t recordProgress(int32_t done, int32_t total, intptr_t user) {
    auto* log = reinterpret_cast<ProgressLog*>(user);
    log->calls.emplace_back(done, total);
    return log->answer;
}
