#pragma once

// A viewer form ready to load and read books: display made, screen images
// in, drive D: on a temporary folder where a test writes its books and
// their page images.

#include <string>
#include <vector>

#include "TempTree.h"
#include "TestImages.h"
#include "core/book/WriteRows.h"
#include "Form1TestAccess.h"
#include "viewer/platform/headless/HeadlessPlatform.h"
#include "viewer/screens/BookLoading.h"
#include "viewer/screens/ReadingLoop.h"

namespace folivo::testing {

class BookFixture {
public:
    explicit BookFixture(int width = 640, int height = 480) : form(machine, tree.Folder("program")) {
        DriveMap map;
        map.Set('D', tree.Root());
        drives.emplace(std::move(map));
        machine.SetPresentLimit(20000);
        TForm1TestAccess::MakeDisplay(form, width == 640 ? TDisplayKind::Window : TDisplayKind::FullScreen, width,
                                      height);
        TForm1TestAccess::SetResolution(form, TResolution::R640x480);
        TForm1TestAccess::SetScreenMode(form, TScreenMode::Title);
    }

    // A picture whose left part (x < split) is one colour and the rest
    // another, written as a BMP under D:\pages.
    std::string Picture(const std::string& name, int width, int height, uint32_t left, uint32_t right, int split = 0) {
        tree.File("pages/" + name, MakeBmp24(width, height, [=](int x, int) { return x < split ? left : right; }));
        return "d:\\pages\\" + name;
    }

    std::string Book(const std::string& name, const std::vector<std::string>& rows) {
        std::string path = "d:\\" + name;
        EXPECT_TRUE(WriteRows(path, rows));
        return path;
    }

    // The colour of page surface i at (x, y), or 0 when the slot is empty.
    uint32_t Colour(int i, int x, int y) const {
        const auto& surface = form.Screen().PageSurface[static_cast<std::size_t>(i)];
        return surface ? surface->AtLogical(x, y) & 0xFFFFFF : 0;
    }
    bool Filled(int i) const { return form.Screen().PageSurface[static_cast<std::size_t>(i)] != nullptr; }
    TRect Row(int i) const { return form.CurrentBook().Page(i); }

    // Loads a book as the title screen does, up to its first spread; the
    // outcome is kept in `loaded`. The rest of its pages are still coming.
    TBookLoad Begin(std::string_view path) {
        return loaded = LoadBook(TForm1TestAccess::BookLoadingParts(form), path);
    }
    // The same, then waits for every page of the book and tells what could
    // not be made, as reading would.
    TBookLoad Load(std::string_view path) {
        Begin(path);
        FinishPages();
        return loaded;
    }
    void FinishPages() {
        TForm1TestAccess::WaitForEveryPage(form);
        TellPageFailures(machine, TForm1TestAccess::Screen(form));
    }
    // Whether any page of the book is still to come.
    bool AnyPending() const {
        for (int i = 0; i < TDrawScreen::kPageSlots; ++i)
            if (form.Screen().PagePending(i)) return true;
        return false;
    }
    // Runs the reading loop on the form's book; returns the screen that
    // comes next.
    TScreenMode Read() {
        return ReadingLoop(TForm1TestAccess::Services(form), form.CurrentBook(), TForm1TestAccess::Settings(form),
                           TForm1TestAccess::ReadingState(form));
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const HeadlessPlatform::Dialog& d : machine.Dialogs())
            if (d.kind == HeadlessPlatform::Dialog::Message) texts.push_back(d.text);
        return texts;
    }

    TempTree tree;
    std::optional<ScopedDriveMap> drives;
    HeadlessPlatform machine;
    TForm1 form;
    TBookLoad loaded;
};

}  // namespace folivo::testing
