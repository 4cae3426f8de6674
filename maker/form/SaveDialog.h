#pragma once

// The main window's save dialog. Besides the name the user confirms, its
// file name records where the list belongs: empty at start, "0" for a
// list that has no file yet, else the file the list was read from or
// saved to (code page 932 bytes).

#include <string>

namespace zelkit {

struct TSaveDialog {
    std::string FileName;
};

}  // namespace zelkit
