#pragma once

// Tests and benchmarks that run one screen on its own, without the form's
// start-up and loop, put the viewer's form into states only a run of other
// screens would reach: a display of any size, a book laid out in memory, a
// setting changed as a menu would change it. They also hand the screen the
// form's own parts, as the loop does.

#include "viewer/form/Form1.h"
#include "viewer/form/LoadScreenImages.h"

namespace folivo {

struct TForm1TestAccess {
    // The display's size as the screens see it, with no display made.
    static void SetDisplaySize(TForm1& form, int width, int height) {
        form.ScreenWidth = width;
        form.ScreenHeight = height;
    }
    // A display of the given kind and size, with the screen images in.
    static void MakeDisplay(TForm1& form, TDisplayKind kind, int width, int height) {
        SetDisplaySize(form, width, height);
        form.DrawScreen->DisplayKind = kind;
        form.DrawScreen->Init();
        LoadScreenImages(*form.DrawScreen);
    }
    static void SetResolution(TForm1& form, TResolution resolution) { form.Resolution = resolution; }
    static void SetScreenMode(TForm1& form, TScreenMode mode) { form.ScreenMode = mode; }

    static TDrawScreen& Screen(TForm1& form) { return *form.DrawScreen; }
    static TBook& Book(TForm1& form) { return form.Book; }
    static TViewerSettings& Settings(TForm1& form) { return form.Settings; }
    static TReadingState& ReadingState(TForm1& form) { return form.ReadingState; }
    static TBookshelfState& Shelf(TForm1& form) { return form.Shelf; }
    static TMouseState& Mouse(TForm1& form) { return form.Mouse; }

    // Waits until every page of the book loaded last has come, letting the
    // machine's messages in meanwhile, as reading would.
    static void WaitForEveryPage(TForm1& form) {
        form.DrawScreen->WaitForPages(0, TDrawScreen::kPageSlots - 1, [&form] { form.machine.ProcessMessages(); });
    }

    static TScreenServices Services(TForm1& form) { return form.Services(); }
    static TBookLoading BookLoadingParts(TForm1& form) { return form.BookLoadingParts(); }
    static TTitleScreenParts TitleParts(TForm1& form) { return form.TitleParts(); }
};

}  // namespace folivo
