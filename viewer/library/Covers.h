#pragma once

#include <array>
#include <string_view>

#include "viewer/book/Book.h"
#include "viewer/draw/DrawScreen.h"

namespace folivo {

// The box each cover is shown in on the bookshelf.
inline constexpr int kCoverWidth = 130;
inline constexpr int kCoverHeight = 205;

// Per cover: 0 when its picture is loaded, -1 when it is not.
using TCoverMissing = std::array<int, 2>;

// Loads the first two pages of a book file (Windows path) as its covers:
// cover i goes into row i of the page table and page surface i. A first
// line that is a spread gives both covers, its two halves; otherwise the
// first two lines give one each. Pictures are decoded at about the size of
// the cover box. Whatever keeps a cover from loading (no book file, no
// such line, a line that does not parse, an impossible rectangle, a
// picture nothing decodes) leaves that cover missing.
TCoverMissing LoadCovers(TDrawScreen& screen, TBook& book, std::string_view path);

}  // namespace folivo
