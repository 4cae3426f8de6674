/*
 * Replays saved fuzzer inputs through the fuzz targets as ordinary tests. The table pairs each
 * target with a folder name, and the parameterised test runs once per entry: first on empty input,
 * then on each file from the regression and seed folders, in sorted order. The folders are read at
 * run time, so a new input needs no change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace folivo::fuzz {
namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;  // the folder of its saved inputs
    void (*run)(std::string_view);
};

// Each name is both a folder name and a test name, so it must be unique and keep to letters,
// digits and underscores.
const Target kTargets[] = {
    {"book_lines", BookLines},   {"group_lines", GroupLines},  {"ini_roundtrip", IniRoundTrip},
    {"cp932_text", Cp932Text},   {"drive_map", DriveMapPaths}, {"bmp_decoder", BmpDecoder},
    {"jpeg_scaled", JpegScaled}, {"dib_bits", DibBits},        {"png_plugin", PngPlugIn},
    {"gif_plugin", GifPlugIn},   {"webp_plugin", WebpPlugIn},  {"jpeg_plugin", JpegPlugIn},
    {"avif_plugin", AvifPlugIn},  {"jxl_plugin", JxlPlugIn},    {"heif_plugin", HeifPlugIn},
    {"archive_members", ArchiveMembers}, {"reading_places", ReadingPlacesFile},
};

// Found by GoogleTest when it prints a parameter; without it a failure would show the struct's raw
// bytes.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

std::vector<fs::path> SavedInputs(const fs::path& folder) {
    std::vector<fs::path> files;
    // A target without saved inputs is no error; it is then run on the empty input alone.
    if (!fs::is_directory(folder)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "README.md") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Contents(const fs::path& path) {
    // Binary mode, as the inputs must reach the target byte for byte.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FuzzRegression : public ::testing::TestWithParam<Target> {};

// A crash or a sanitizer report stops the program and names the input on
// its way out; a property that fails is reported here with the file.
TEST_P(FuzzRegression, EverySavedInputPasses) {
    const Target& target = GetParam();
    // The empty input first: every target must take it.
    EXPECT_NO_THROW(target.run({}));
    for (const fs::path& folder :
         {fs::path(FOLIVO_FUZZ_REGRESSIONS_DIR) / target.name, fs::path(FOLIVO_FUZZ_SEEDS_DIR) / target.name}) {
        for (const fs::path& file : SavedInputs(folder)) {
            SCOPED_TRACE(file.string());
            const std::string bytes = Contents(file);
            // Caught for each file, so one failing input does not keep the rest from running.
            try {
                target.run(bytes);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folivo::fuzz
