#include <gtest/gtest.h>

#include <sstream>

#include "core/book/LineText.h"

namespace folivo {
namespace {

std::vector<std::string> Pieces(const std::string& bytes, std::size_t capacity, LineEnds ends = LineEnds::Raw) {
    std::istringstream in(bytes);
    std::vector<std::string> pieces;
    while (std::optional<std::string> piece = ReadLinePiece(in, capacity, ends)) pieces.push_back(*piece);
    return pieces;
}

TEST(ReadLinePiece, KeepsLineEndsAndAddsNoEmptyLastLine) {
    EXPECT_EQ(Pieces("a\r\nbb\r\n", 256), (std::vector<std::string>{"a\r\n", "bb\r\n"}));
    EXPECT_EQ(Pieces("a\r\nlast", 256), (std::vector<std::string>{"a\r\n", "last"}));
    EXPECT_TRUE(Pieces("", 256).empty());
    EXPECT_EQ(Pieces("\n\n", 256), (std::vector<std::string>{"\n", "\n"}));
}

TEST(ReadLinePiece, CutsALongLineIntoPiecesOfCapacityLessOne) {
    // 253 bytes and CR LF fit a 256-byte piece whole.
    std::string fits(253, 'x');
    EXPECT_EQ(Pieces(fits + "\r\n", 256), (std::vector<std::string>{fits + "\r\n"}));
    // One more byte and the LF spills into a piece of its own.
    std::string longer(254, 'x');
    EXPECT_EQ(Pieces(longer + "\r\n", 256), (std::vector<std::string>{longer + "\r", "\n"}));
    // Pieces of capacity - 1 bytes, then the rest.
    EXPECT_EQ(Pieces("abcdefg\n", 4), (std::vector<std::string>{"abc", "def", "g\n"}));
}

TEST(ReadLinePiece, TextModeReadsCrLfAsLf) {
    std::string line(254, 'x');
    EXPECT_EQ(Pieces(line + "\r\nz\r\n", 256, LineEnds::Text), (std::vector<std::string>{line + "\n", "z\n"}));
    EXPECT_EQ(Pieces("a\rb\r\n", 256, LineEnds::Text), (std::vector<std::string>{"a\rb\n"}));
}

}  // namespace
}  // namespace folivo
