#pragma once

#include "viewer/draw/DrawScreen.h"
#include "viewer/screens/BookLoading.h"
#include "viewer/screens/Bookshelf.h"
#include "viewer/screens/OpenBook.h"
#include "viewer/screens/Screen.h"
#include "viewer/settings/Settings.h"

namespace folivo {

// Re-creates the display in another mode or size: the settings are saved
// under the size being left and read again for the new one.
class TDisplaySwitch {
public:
    virtual ~TDisplaySwitch() = default;
    virtual void ChangeDisplay(TDisplayKind kind, TResolution resolution) = 0;
    // F11: between the window and the full-screen size last used.
    virtual void SwitchWindowAndFullScreen() = 0;
};

// What the title screen works with besides the services: the display it
// may re-create, book loading, the bookshelf it opens, and LOAD's dialog.
struct TTitleScreenParts {
    TDisplaySwitch& display;
    TBookLoading loading;
    TBookshelfParts shelf;
    TOpenBookParts open;
    // A book named on the command line (a host path): opened on the first
    // pass as if it had been chosen with LOAD, and emptied once taken.
    std::string& commandLineBook;
};

// Screen mode 1: the title page with its five captions. Returns when a book
// has been loaded and shown, or the display has been re-created for another
// size or mode; says which screen comes next.
TScreenMode TitleScreen(const TScreenServices& services, const TTitleScreenParts& parts);

}  // namespace folivo
