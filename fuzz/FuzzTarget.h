#pragma once

// The fuzz targets. Each takes one input of any bytes, runs it through the
// code that reads such bytes in the programs, and checks what must hold for
// every input. libFuzzer drives them in the fuzz build (fuzz/CMakeLists.txt);
// the regression tests replay saved inputs through the same functions in
// every build.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace folivo::fuzz {

// A property that does not hold. Thrown, not aborted on: libFuzzer saves
// the input of an uncaught exception like that of a crash, and a test that
// replays it can say which input failed.
class PropertyFailed : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] inline void Fail(const char* condition, const char* file, int line) {
    throw PropertyFailed(std::string(file) + ":" + std::to_string(line) + ": " + condition);
}

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : ::folivo::fuzz::Fail(#condition, __FILE__, __LINE__))

// Pictures the picture targets decode: larger declared sizes are passed
// over, since a big picture only costs time and memory here; the limits of
// the decoders themselves are tested apart.
inline constexpr std::uint64_t kMaxFuzzPixels = std::uint64_t{1} << 22;

void BookLines(std::string_view data);
void GroupLines(std::string_view data);
void IniRoundTrip(std::string_view data);
void Cp932Text(std::string_view data);
void DriveMapPaths(std::string_view data);
void BmpDecoder(std::string_view data);
void JpegScaled(std::string_view data);
void DibBits(std::string_view data);
void PngPlugIn(std::string_view data);
void GifPlugIn(std::string_view data);
void WebpPlugIn(std::string_view data);
void JpegPlugIn(std::string_view data);
void AvifPlugIn(std::string_view data);
void JxlPlugIn(std::string_view data);
void HeifPlugIn(std::string_view data);
void ArchiveMembers(std::string_view data);
void ReadingPlacesFile(std::string_view data);

// The next field of an input made of fields separated by NUL bytes; the
// last field runs to the end. Empty once the input is used up.
inline std::string_view NextField(std::string_view& rest) {
    std::size_t end = rest.find('\0');
    std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return field;
}

}  // namespace folivo::fuzz

// In the fuzz build each target file also gives libFuzzer its entry point.
#ifdef FOLIVO_LIBFUZZER
#define FOLIVO_FUZZ_ENTRY(function)                                                     \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        function(std::string_view(reinterpret_cast<const char*>(data), size));          \
        return 0;                                                                       \
    }
#else
#define FOLIVO_FUZZ_ENTRY(function)
#endif
