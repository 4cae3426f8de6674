#pragma once

// The viewer as the load benchmarks drive it: a form at the given display
// size on the headless machine, with no window and no pacing.

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "Form1TestAccess.h"
#include "viewer/form/Form1.h"
#include "viewer/platform/headless/HeadlessPlatform.h"
#include "viewer/screens/BookLoading.h"

namespace folivo::bench {

struct Viewer {
    Viewer(int width, int height) : form(machine, std::filesystem::temp_directory_path()) {
        machine.SetKeepFrames(false);
        TForm1TestAccess::MakeDisplay(form, width == 640 ? TDisplayKind::Window : TDisplayKind::FullScreen, width,
                                      height);
    }
    // A book loaded as the title screen loads it, and every page of it
    // made, as reading it would go on to make them.
    TBookLoad LoadWhole(std::string_view path) {
        const TBookLoad load = LoadBook(TForm1TestAccess::BookLoadingParts(form), path);
        TForm1TestAccess::WaitForEveryPage(form);
        return load;
    }
    std::size_t PageBytes() const {
        std::size_t bytes = 0;
        for (const auto& page : form.Screen().PageSurface)
            if (page) bytes += page->ByteSize();
        return bytes;
    }
    HeadlessPlatform machine;
    TForm1 form;
};

}  // namespace folivo::bench
