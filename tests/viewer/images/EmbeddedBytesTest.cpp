// The program carries each screen image byte for byte as committed.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "viewer/images/ScreenImages.h"

namespace {

// std::ios::binary keeps every byte as stored, so a CR LF pair inside a bitmap isn't translated. A
// file that can't be opened gives an empty vector, not an error.
std::vector<unsigned char> CommittedBytes(const std::string& name) {
    std::ifstream in(std::string(FOLIVO_SCREEN_IMAGES_DIR) + "/" + name + ".bmp", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScreenImageBmp, CarriesEachCommittedFileWhole) {
    for (const std::string name : {"A", "TITLE2", "RIGHT2"}) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> committed = CommittedBytes(name);
        // Without this stop, a file that wasn't found would compare equal to an empty span.
        ASSERT_FALSE(committed.empty());
        const std::span<const unsigned char> carried = folivo::ScreenImageBmp(name);
        EXPECT_EQ(std::vector<unsigned char>(carried.begin(), carried.end()), committed);
    }
}

// The lookup is exact: another case, a missing digit, an added extension or a trailing space makes
// a name unknown.
TEST(ScreenImageBmp, OtherNamesGiveNothing) {
    for (const std::string_view name : {"", "B", "a", "TITLE", "RIGHT2.bmp", "A "}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(folivo::ScreenImageBmp(name).empty());
    }
}

}  // namespace
