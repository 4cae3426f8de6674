#pragma once

// Files dropped on the window: a book is read, a group opens the bookshelf
// at it, anything else is refused. The title screen and the reading loop
// take drops; they wait in the mouse state through the screens that do not.

#include <string>
#include <vector>

#include "viewer/platform/Platform.h"

namespace folivo {

enum class TDropKind { None, Book, Group, Other };

struct TDrop {
    TDropKind kind = TDropKind::None;
    std::string hostPath;  // the file acted on
};

// What a drop asks for: the first book or group among its files (by
// extension, in any case); Other, with the first file, when there is none.
TDrop WhatWasDropped(const std::vector<std::string>& hostPaths);

// Tells the reader that a dropped file is not one Folivo opens.
void RefuseDrop(Platform& machine, const TDrop& drop);

}  // namespace folivo
