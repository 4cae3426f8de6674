// Peak memory and time of decoding each hostile picture: small files that
// declare huge pictures, pictures past the size limits, and honest one-pixel
// pictures for comparison. Each decode runs in a child process of its own,
// so the peak resident size the system reports for the child is that
// decode's (plus the few megabytes of a process with the plug-ins loaded).
//
//   hostile_input_peaks            every case
//   hostile_input_peaks gif        the cases whose name contains "gif"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "HostilePictures.h"
#include "core/fs/DriveMap.h"
#include "core/fs/WinFiles.h"
#include "core/image/PictureFile.h"
#include "core/image/PictureSize.h"
#include "core/plugin/SusiePlugIn.h"

namespace {

namespace fs = std::filesystem;
using namespace folivo;
using namespace folivo::testing;

struct Case {
    const char* name;  // the file's name; its extension picks the decoder
    std::function<std::string()> make;
    int jpegScale = 1;  // 8: the viewer's DCT-scaled decode
};

std::vector<Case> Cases() {
    return {
        {"one-pixel.gif", OnePixelGif},
        {"one-pixel.bmp", OnePixelBmp},
        {"one-pixel.jpg", OnePixelJpeg},
        {"one-pixel.png", OnePixelPng},
        {"screen-16384.gif", [] { return GifHugeScreen(16384); }},
        {"frame-16384.gif", [] { return GifHugeFrame(16384); }},
        {"rle-16384.bmp", [] { return RleBmpHuge(16384); }},
        {"claims-16384.jpg", [] { return JpegClaiming(16384, 16384); }},
        {"claims-16384-viewer.jpg", [] { return JpegClaiming(16384, 16384); }, 8},
        {"claims-16384.jpeg", [] { return JpegClaiming(16384, 16384); }},
        {"claims-64.jpg", [] { return JpegClaiming(64, 64); }},
        {"interlaced-16384.png", [] { return PngHeaderWithTinyData(16384, 16384, true); }},
        {"plain-16384.png", [] { return PngHeaderWithTinyData(16384, 16384, false); }},
        {"header-30000.bmp", [] { return BmpHeaderOnly(30000, 30000); }},
        {"claims-30000.jpg", [] { return JpegClaiming(30000, 30000); }},
        {"header-30000.png", [] { return PngHeaderWithTinyData(30000, 30000, false); }},
        {"screen-30000.gif", [] { return GifHugeScreen(30000); }},
        {"scans-694.jpg", [] { return JpegWithManyScans(); }},
        {"scans-694.jpeg", [] { return JpegWithManyScans(); }},
    };
}

// Runs in the child: decodes the file as the maker's preview does (the
// viewer's way for a JPEG scale above 1) and prints what came of it.
int DecodeInChild(const Case& c, const fs::path& file) {
    TSusiePlugIn plugIns;
    if (Result<std::string> folder = HostToWin(FOLIVO_PLUGIN_DIR)) plugIns.LoadPlugIns(*folder + "\\*.spi");
    Result<std::string> path = HostToWin(file);
    if (!path) return 2;
    TBitmap bitmap;
    const PictureLoad load = LoadPictureFile(*path, plugIns, bitmap, c.jpegScale);
    if (load.outcome == PictureLoad::Decoded)
        std::printf("decoded %d x %d", bitmap.Width(), bitmap.Height());
    else
        std::printf("refused: %s", load.reason.c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    DriveMap::SetCurrent(DriveMap::Defaults());
    const fs::path folder = fs::temp_directory_path() / ("hostile-peaks-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::printf("%-26s %8s %10s %9s  %s\n", "input", "bytes", "peak MB", "seconds", "outcome");
    for (const Case& c : Cases()) {
        if (argc > 1 && std::string(c.name).find(argv[1]) == std::string::npos) continue;
        const std::string bytes = c.make();
        const fs::path file = folder / c.name;
        std::ofstream(file, std::ios::binary) << bytes;
        std::printf("%-26s %8zu ", c.name, bytes.size());
        std::fflush(stdout);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            // The outcome goes at the end of the line, after the figures.
            const int out = ::dup(1);
            std::FILE* later = std::tmpfile();
            ::dup2(::fileno(later), 1);
            const int status = DecodeInChild(c, file);
            std::fflush(stdout);
            ::dup2(out, 1);
            std::rewind(later);
            std::string outcome(4096, '\0');
            outcome.resize(std::fread(outcome.data(), 1, outcome.size(), later));
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%10.1f %9.3f  %s\n", usage.ru_maxrss / 1024.0, seconds, outcome.c_str());
            std::fflush(stdout);
            std::_Exit(status);
        }
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status)) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%10.1f %9.3f  ended by signal %d\n", usage.ru_maxrss / 1024.0, seconds, WTERMSIG(status));
        }
    }
    fs::remove_all(folder);
    return 0;
}
