#pragma once

#include "viewer/book/Book.h"
#include "viewer/images/SpriteSheet.h"
#include "viewer/screens/Screen.h"
#include "viewer/settings/Settings.h"

namespace folivo {

struct TReadingState;

// The reading menu's own state; every opening starts it afresh, on the
// main page.
struct TReadingMenuState {
    bool MenuOptionsOpen = false;  // the menu shows its option page
    bool Running = false;          // the menu's loop runs while it is set
    bool Pressed = false;          // a button was down in this pass
    // The looks the speed arrows show: solid, or outlined while held.
    screen_images::PixelRect MinusArrow = screen_images::kArrowLeft;
    screen_images::PixelRect PlusArrow = screen_images::kArrowRight;
};

// What the reading menu was closed with: reading goes on, or leaves for
// the title screen, or the program quits.
enum class TMenuAction { Read, Title, Quit };

// The on-screen menu a right click opens while reading, with its top-left
// corner at (x, y), or as near it as keeps the whole panel on the screen:
// the thumbnail index, the page speed, the timer, stretched pages, the
// title screen and quitting. Returns what it was closed with; a quit
// returns at once, with nothing more drawn.
TMenuAction ReadingMenu(const TScreenServices& services, const TBook& book, TViewerSettings& settings,
                        TReadingState& reading, int x, int y);

}  // namespace folivo
