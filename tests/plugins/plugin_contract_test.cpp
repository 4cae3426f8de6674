// What every decoder plug-in owes the host regardless of format: its info
// items, recognising its own magic bytes only, refusing calls it cannot
// serve, and progress reports.
#include "cli_tools.h"
#include "encoders.h"
#include "TestImages.h"
#include "plugin_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

namespace {

// Runs one set of tests over every entry of kDecoders, through the parameterised fixture
// DecoderContract. An entry brings the plug-in, the info texts it must report, a function giving a
// valid sample, and the number of leading bytes that make up its magic; the tests cut, keep or
// damage the sample around that boundary. SetUp stops a test whose plug-in did not load. Entries
// also serve as foreign input for each other, so a new one is checked against all other plug-ins
// too.
struct DecoderCase {
    const char* name;
    std::function<const SpiPlugin&()> plugin;
    std::array<const char*, 4> items;
    std::function<Bytes()> sample;  // a valid file 3 x 5 pixels
    size_t magicSize;
};

// Opaque, and for 3 x 5 the values stay at 80 in red and 200 in green, within a byte.
std::vector<Rgba> gradient(int width, int height) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back({uint8_t(40 * x), uint8_t(50 * y), 90, 255});
    return pixels;
}

Bytes gifSample() {
    // All 15 pixels use entry 1 of the table, (10, 20, 30).
    GifFrame frame{0, 0, 3, 5, false, Bytes(15, 1), {}, -1};
    return encodeGif(3, 5, {{0, 0, 0}, {10, 20, 30}}, {frame});
}

// A 3 x 5 sample made once by a format's own encoder ({in} a PNG, {out}
// the file).
Bytes toolSample(const char* command, const char* file) {
    return runTool(command, encodePngRgba(3, 5, gradient(3, 5)), "in.png", file);
}

const DecoderCase kDecoders[] = {
    {"png",
     pngPlugin,
     {"00IN", "Folivo PNG decoder 1.0", "*.png", "PNG file"},
     [] { return encodePngRgba(3, 5, gradient(3, 5)); },
     8},
    {"gif", gifPlugin, {"00IN", "Folivo GIF decoder 1.0", "*.gif", "GIF file"}, gifSample, 6},
    {"webp",
     webpPlugin,
     {"00IN", "Folivo WebP decoder 1.0", "*.webp", "WebP file"},
     [] { return encodeWebpLossless(3, 5, gradient(3, 5)); },
     12},
    {"jpeg",
     jpegPlugin,
     {"00IN", "Folivo JPEG decoder 1.0", "*.jpeg;*.jpe;*.jfif;*.jpg", "JPEG file"},
     [] {
         std::string file = folivo::testing::MakeJpeg(3, 5, [](int x, int y) { return 0x285A00u * x + 0x003200u * y; });
         return Bytes(file.begin(), file.end());
     },
     3},
    {"avif",
     avifPlugin,
     {"00IN", "Folivo AVIF decoder 1.0", "*.avif", "AVIF file"},
     [] {
         // Static, so the encoder runs once per process although many tests ask for this sample;
         // callers get a copy they may damage.
         static const Bytes sample = toolSample("avifenc -l {in} {out}", "s.avif");
         return sample;
     },
     16},
    {"jxl",
     jxlPlugin,
     {"00IN", "Folivo JPEG XL decoder 1.0", "*.jxl", "JPEG XL file"},
     [] {
         static const Bytes sample = toolSample("cjxl {in} {out} -d 1", "s.jxl");
         return sample;
     },
     12},
    {"jxl_container",
     jxlPlugin,
     {"00IN", "Folivo JPEG XL decoder 1.0", "*.jxl", "JPEG XL file"},
     [] {
         // The same plug-in and info texts as the entry before, for the container form of the
         // format. The separate name is needed because test names must be unique.
         static const Bytes sample = toolSample("cjxl {in} {out} -d 0 --container=1", "s.jxl");
         return sample;
     },
     12},
    {"heif",
     heifPlugin,
     {"00IN", "Folivo HEIF decoder 1.0", "*.heic;*.heif;*.hif", "HEIF file"},
     [] {
         static const Bytes sample = toolSample("heif-enc -q 80 {in} -o {out}", "s.heic");
         return sample;
     },
     16},
};

class DecoderContract : public ::testing::TestWithParam<DecoderCase> {
protected:
    const SpiPlugin& plugin() const { return GetParam().plugin(); }
    void SetUp() override { ASSERT_TRUE(plugin().loaded()) << "could not open the plug-in"; }
};

TEST_P(DecoderContract, AnswersItsInfoItems) {
    for (int32_t no = 0; no < 4; ++no) EXPECT_EQ(plugin().info(no), GetParam().items[no]) << "item " << no;
}

TEST_P(DecoderContract, LeavesUnknownInfoItemsAlone) {
    // Called directly rather than through info(), to see the return value and what happens to the
    // buffer.
    auto fn = reinterpret_cast<SpiGetPluginInfoFn>(plugin().symbol("GetPluginInfo"));
    ASSERT_NE(fn, nullptr);
    for (int32_t no : {-1, 4, 1000}) {
        char buf[SPI_INFO_BUFFER_SIZE];
        // The filler makes any write visible; an unknown item must return 0 and leave it in place.
        std::memset(buf, 'q', sizeof buf);
        EXPECT_EQ(fn(no, buf, SPI_INFO_BUFFER_SIZE - 1), 0) << "item " << no;
        EXPECT_EQ(buf[0], 'q') << "item " << no;
    }
}

TEST_P(DecoderContract, CutsInfoToTheBuffer) {
    auto fn = reinterpret_cast<SpiGetPluginInfoFn>(plugin().symbol("GetPluginInfo"));
    ASSERT_NE(fn, nullptr);
    char buf[8];
    std::memset(buf, 'q', sizeof buf);
    // A buffer length of 5 leaves room for four characters and the closing zero: "Foli". The zero
    // is not counted in the result, and buf[5] must still hold the filler.
    EXPECT_EQ(fn(1, buf, 5), 4);
    EXPECT_EQ(std::string(buf), std::string(GetParam().items[1]).substr(0, 4));
    EXPECT_EQ(buf[5], 'q') << "wrote past buflen";
}

TEST_P(DecoderContract, ClaimsOnlyItsOwnMagic) {
    EXPECT_TRUE(plugin().isSupported(GetParam().sample()));
    for (const DecoderCase& other : kDecoders) {
        // A plug-in's other samples (a JPEG XL container and codestream) are its own.
        if (std::strcmp(other.items[1], GetParam().items[1]) != 0) {
            EXPECT_FALSE(plugin().isSupported(other.sample())) << other.name << " sample";
        }
    }
    EXPECT_FALSE(plugin().isSupported(Bytes(SPI_HEAD_SIZE, 0)));
    Bytes damagedMagic = GetParam().sample();
    // One flipped bit within the magic, such as PNG's 'P' turned into 'p', must be enough for a
    // refusal.
    damagedMagic[1] ^= 0x20;
    EXPECT_FALSE(plugin().isSupported(damagedMagic));
}

TEST_P(DecoderContract, DecodesItsSampleWithProgress) {
    ProgressLog log;
    // The log's address travels as the callback's user value, which is how recordProgress finds
    // it.
    Picture picture = plugin().decode(GetParam().sample(), recordProgress, reinterpret_cast<intptr_t>(&log));
    RgbImage image = toRgbImage(picture);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 5);
    ASSERT_FALSE(log.calls.empty());
    // The sample has 5 rows, so the last report must be 5 of 5. The loop below demands strictly
    // rising values: a repeated one fails as well.
    EXPECT_EQ(log.calls.back(), std::make_pair(5, 5));
    for (size_t i = 1; i < log.calls.size(); ++i)
        EXPECT_GT(log.calls[i].first, log.calls[i - 1].first) << "progress went backwards";
}

TEST_P(DecoderContract, StopsWhenTheHostCancels) {
    ProgressLog log;
    // A nonzero answer from the callback means cancel. The plug-in must ask at least once even for
    // this tiny picture, and not again after that answer.
    log.answer = 1;
    Picture picture = plugin().decode(GetParam().sample(), recordProgress, reinterpret_cast<intptr_t>(&log));
    EXPECT_EQ(picture.code, SPI_CANCELLED);
    EXPECT_TRUE(picture.outputsUntouched);
    EXPECT_EQ(log.calls.size(), 1u);
}

TEST_P(DecoderContract, RefusesInputOtherThanMemory) {
    // The sample itself is valid, so the refusal has to come from the last argument, 0.
    Picture picture = plugin().decode(GetParam().sample(), nullptr, 0, 0);
    EXPECT_EQ(picture.code, SPI_NOT_IMPLEMENTED);
    EXPECT_TRUE(picture.outputsUntouched);
}

TEST_P(DecoderContract, RefusesDataWithoutItsMagic) {
    Bytes sample = GetParam().sample();
    struct Input {
        const char* what;
        Bytes bytes;
    } inputs[] = {
        {"one byte", Bytes(1, sample[0])},
        {"magic cut short", Bytes(sample.begin(), sample.begin() + GetParam().magicSize - 1)},
        {"zeros", Bytes(64, 0)},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
    };
    for (const Input& input : inputs) {
        Picture picture = plugin().decode(input.bytes);
        // A magic cut short by one byte counts as an unknown format, not as a damaged file; broken
        // data is reported only once the whole magic is there.
        EXPECT_EQ(picture.code, SPI_UNKNOWN_FORMAT) << input.what;
        EXPECT_TRUE(picture.outputsUntouched) << input.what;
    }
}

TEST_P(DecoderContract, RefusesGarbageAfterTheMagic) {
    Bytes sample = GetParam().sample();
    // A fixed start value gives the same garbage on every run. It is not reset between lengths, so
    // each length gets different bytes.
    uint32_t state = 12345;
    // The first length adds nothing: the magic alone must already be refused as broken.
    for (size_t length : {GetParam().magicSize, size_t{16}, size_t{40}, size_t{600}}) {
        Bytes file(sample.begin(), sample.begin() + GetParam().magicSize);
        while (file.size() < length) {
            state = state * 1103515245u + 12345u;
            // The upper bits are taken because the low bits of such a generator repeat after a
            // short period.
            file.push_back(static_cast<uint8_t>(state >> 16));
        }
        Picture picture = plugin().decode(file);
        EXPECT_EQ(picture.code, SPI_BROKEN_DATA) << length << " bytes";
        EXPECT_TRUE(picture.outputsUntouched) << length << " bytes";
    }
}

// Damaged copies must either decode to a well-formed picture or fail with
// an error code and nothing handed over; the sanitizer build checks that no
// copy makes the decoder read out of bounds or leak.
TEST_P(DecoderContract, SurvivesDamagedCopiesOfItsSample) {
    const Bytes sample = GetParam().sample();
    uint32_t state = 2024;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int copy = 0; copy < 300; ++copy) {
        Bytes file = sample;
        // The top three bits give 0 to 7, hence 1 to 8 damaged bytes.
        int damage = 1 + int(next() >> 29);
        for (int i = 0; i < damage; ++i) {
            // Only bytes after the magic are hit, so the file still passes recognition and reaches
            // the decoder proper. With a magic of 8 in a file of 100 bytes, the position lies in 8
            // to 99.
            size_t at = GetParam().magicSize + (next() >> 8) % (file.size() - GetParam().magicSize);
            file[at] = uint8_t(next() >> 24);
        }
        // Every third copy is also shortened, to no less than the magic and at least one byte
        // under full length.
        if (copy % 3 == 0) file.resize(GetParam().magicSize + (next() >> 8) % (file.size() - GetParam().magicSize));
        SCOPED_TRACE(::testing::Message() << "copy " << copy);
        Picture picture = plugin().decode(file);
        if (picture.code == SPI_OK) {
            RgbImage image = toRgbImage(picture);
            EXPECT_GT(image.width, 0);
        } else {
            // Damage to a size field can declare a picture over the caps, hence the second code.
            // An unknown format is not accepted, since the magic is intact.
            EXPECT_TRUE(picture.code == SPI_BROKEN_DATA || picture.code == SPI_NO_MEMORY) << "code " << picture.code;
            EXPECT_TRUE(picture.outputsUntouched);
        }
    }
}

// The entry's name becomes part of the test name, where only letters, digits and underscores are
// allowed.
INSTANTIATE_TEST_SUITE_P(AllDecoders, DecoderContract, ::testing::ValuesIn(kDecoders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
