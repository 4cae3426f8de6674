#pragma once

#include <functional>
#include <optional>
#include <string>

#include "viewer/screens/Bookshelf.h"

namespace folivo {

// How the open lists ended.
enum class TShelfListEnd {
    Closed,      // a book was chosen or a right click closed them: the right page folds back
    LoadFailed,  // a group file could not be read; the user has been told
    Left,        // F11: the shelf goes at once, with no animation, for the display to be switched
};

struct TShelfListResult {
    TShelfListEnd End = TShelfListEnd::Closed;
    // The book chosen to read (a Windows path in code page 932), if any.
    std::optional<std::string> ChosenBook;
};

// The open bookshelf: the group list, the books of the selected group and
// the covers of the book under the pointer, until a book is chosen or a
// right click closes it. `bookChosen` is called once a book is chosen.
TShelfListResult ShelfList(const TScreenServices& services, const TBookshelfParts& parts, TBook& book,
                           const std::function<void()>& bookChosen);

// The frame bars of one page of the open bookshelf.
void DrawLeftShelfFrame(TDrawScreen& screen);
void DrawRightShelfFrame(TDrawScreen& screen);
// The scroll arrows of the group list in their normal look.
void DrawGroupScrollArrows(TDrawScreen& screen);
// The 1-pixel line down the middle of the screen.
void DrawSpine(TDrawScreen& screen);

}  // namespace folivo
