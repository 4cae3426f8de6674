// Small files that declare huge pictures, and pictures past the size
// limits, through the decoders both programs use: our own BMP and JPEG
// decoders and the plug-ins through the host. Each is refused with a reason
// for the user, or decoded soundly, without allocating the picture it
// declares: every decode here runs in a child process whose address space
// is limited to a little more than it already has.

#include <gtest/gtest.h>

#include "AddressSpaceBound.h"
#include "HostilePictures.h"
#include "TempTree.h"
#include "TestImages.h"
#include "core/image/PictureFile.h"
#include "core/image/PictureSize.h"
#include "core/plugin/SusiePlugIn.h"

namespace folivo {
namespace {

using namespace folivo::testing;

constexpr std::size_t kRoom = 96u << 20;

struct Hostile {
    const char* name;  // its extension picks the decoder
    std::string bytes;
    int width = 0;  // > 0: decodes to width × height
    int height = 0;
    const char* reason = "";  // otherwise: refused, saying this
    bool headerTells = true;  // whether its header alone gives it away
};

std::vector<Hostile> Cases() {
    constexpr const char* kTooLittle = "画像の大きさに比べてデータが足りません";
    return {
        {"one.gif", OnePixelGif(), 1, 1},
        {"one.bmp", OnePixelBmp(), 1, 1},
        {"one.jpg", OnePixelJpeg(), 1, 1},
        {"one.jpeg", OnePixelJpeg(), 1, 1},
        {"one.png", OnePixelPng(), 1, 1},
        // The one frame present is the picture; the screen is not allocated.
        {"screen.gif", GifHugeScreen(16384), 1, 1},
        {"screen30000.gif", GifHugeScreen(30000), 1, 1},
        {"frame.gif", GifHugeFrame(16384), 0, 0, "ファイルが壊れています"},
        {"rle.bmp", RleBmpHuge(16384), 0, 0, kTooLittle},
        {"claims.jpg", JpegClaiming(16384, 16384), 0, 0, kTooLittle},
        {"claims.jpeg", JpegClaiming(16384, 16384), 0, 0, "ファイルが壊れています"},
        {"interlaced.png", PngHeaderWithTinyData(16384, 16384, true), 0, 0, "ファイルが壊れています"},
        {"plain.png", PngHeaderWithTinyData(16384, 16384, false), 0, 0, "ファイルが壊れています"},
        {"header30000.bmp", BmpHeaderOnly(30000, 30000), 0, 0, "BMP ファイルの画像が大きすぎます"},
        {"claims30000.jpg", JpegClaiming(30000, 30000), 0, 0, "大きすぎます"},
        {"header30000.png", PngHeaderWithTinyData(30000, 30000, false), 0, 0, "画像が大きすぎます"},
        // A header that lies within what a small picture may cost decodes,
        // grey where the data ends.
        {"claims64.jpg", JpegClaiming(64, 64), 64, 64},
        // Hundreds of scans of a few bytes each would take minutes over a
        // large picture; a dozen are what real files have.
        {"scans.jpg", JpegWithManyScans(), 0, 0, "スキャンが多すぎます", false},
        {"scans.jpeg", JpegWithManyScans(), 0, 0, "ファイルが壊れています", false},
        {"progressive.jpg", JpegWithManyScans(true), 16, 16},
        {"progressive.jpeg", JpegWithManyScans(true), 16, 16},
    };
}

class HostilePicture : public ::testing::Test {
protected:
    HostilePicture() {
        DriveMap map;
        map.Set('D', tree.Root());
        drives.emplace(std::move(map));
        std::filesystem::copy(FOLIVO_PLUGIN_DIR, tree.Folder("Plug-in"));
        EXPECT_GE(plugIns.LoadPlugIns("D:\\Plug-in\\*.spi"), 4);
    }
    TempTree tree;
    std::optional<ScopedDriveMap> drives;
    TSusiePlugIn plugIns;
};

TEST_F(HostilePicture, IsRefusedWithAReasonOrDecodedSoundlyWithoutAllocatingWhatItDeclares) {
    for (const Hostile& c : Cases()) {
        SCOPED_TRACE(c.name);
        tree.File(c.name, c.bytes);
        const std::string path = std::string("D:\\") + c.name;
        EXPECT_TRUE(RunsWithin(kRoom, [&] {
            TBitmap bitmap(3, 2);
            const PictureLoad load = LoadPictureFile(path, plugIns, bitmap);
            if (c.width > 0)
                return load.outcome == PictureLoad::Decoded && bitmap.Width() == c.width && bitmap.Height() == c.height;
            // A refused picture leaves the bitmap as it was.
            return load.outcome == PictureLoad::Undecoded && load.reason.find(c.reason) != std::string::npos &&
                   bitmap.Width() == 3 && bitmap.Height() == 2;
        }));
    }
}

// The maker takes a ".jpg" or ".bmp" in by its header alone; a header the
// decoder would refuse must not give a size.
TEST_F(HostilePicture, AHeaderItsDataCannotFillGivesNoSize) {
    for (const Hostile& c : Cases()) {
        if (PictureDecoderFor(c.name) == PictureDecoder::PlugIn || !c.headerTells) continue;
        SCOPED_TRACE(c.name);
        tree.File(c.name, c.bytes);
        Result<TPictureSize> size = ReadPictureSize(std::string("D:\\") + c.name);
        if (c.width > 0) {
            ASSERT_TRUE(size) << size.error().message;
            EXPECT_EQ(*size, (TPictureSize{c.width, c.height}));
        } else {
            EXPECT_FALSE(size);
        }
    }
}

// Rows of run-length pairs (runs of at most 255) and a row end each: what
// any encoder writes for a picture of one colour.
std::string HonestRleBmp(int width, int height) {
    std::string bmp = RleBmpHuge(width, 62);
    bmp.resize(62);
    for (int y = 0; y < height; ++y) {
        for (int left = width; left > 0; left -= 255) bmp += {static_cast<char>(std::min(left, 255)), '\1'};
        bmp += std::string("\0\0", 2);
    }
    bmp += std::string("\0\1", 2);
    return bmp;
}

// Pictures a little past the size that is decoded whatever the data, with
// all the data they need, still decode: the limits refuse only what no
// encoder could write.
TEST_F(HostilePicture, HonestPicturesPastTheSmallSizeStillDecode) {
    const auto white = [](int, int) -> std::uint32_t { return 0xFFFFFF; };
    const Hostile honest[] = {
        {"large.jpg", MakeJpeg(2100, 2100, white), 2100, 2100},
        {"large.jpeg", MakeJpeg(2100, 2100, white), 2100, 2100},
        {"large.png", MakePng(2100, 2100, white), 2100, 2100},
        {"large.bmp", HonestRleBmp(2100, 2100), 2100, 2100},
    };
    for (const Hostile& c : honest) {
        SCOPED_TRACE(c.name);
        tree.File(c.name, c.bytes);
        TBitmap bitmap;
        const PictureLoad load = LoadPictureFile(std::string("D:\\") + c.name, plugIns, bitmap);
        EXPECT_EQ(load.outcome, PictureLoad::Decoded) << load.reason;
        EXPECT_EQ(bitmap.Width(), c.width);
        EXPECT_EQ(bitmap.Height(), c.height);
    }
}

// A page that vanishes between the listing of a book and its decoding is
// missing, as one never there; one that is there and cannot be read says why.
TEST_F(HostilePicture, AVanishedFileIsMissing) {
    tree.File("gone.png", OnePixelPng());
    std::filesystem::remove(tree.Root() / "gone.png");
    TBitmap bitmap;
    EXPECT_EQ(LoadPictureFile("D:\\gone.png", plugIns, bitmap).outcome, PictureLoad::Missing);
}

TEST_F(HostilePicture, AFileThatCannotBeReadSaysWhy) {
    TBitmap bitmap;
    tree.File("locked.png", OnePixelPng());
    std::filesystem::permissions(tree.Root() / "locked.png", std::filesystem::perms::none);
    if (std::ifstream(tree.Root() / "locked.png")) GTEST_SKIP() << "this user reads every file";
    const PictureLoad load = LoadPictureFile("D:\\locked.png", plugIns, bitmap);
    EXPECT_EQ(load.outcome, PictureLoad::Undecoded);
    EXPECT_NE(load.reason.find("開けません"), std::string::npos) << load.reason;
}

}  // namespace
}  // namespace folivo
