#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "viewer/draw/DrawScreen.h"

namespace folivo {

// The titles of a list's rows cut to the room they have, at a whole
// character and with "…", as the screen's text font draws them. A title is
// drawn every pass, so each is measured once for a font and a width.
class TRowTitles {
public:
    // The title as it fits in `width` pixels (code page 932).
    const std::string& Fit(const TDrawScreen& screen, const std::string& title, int width);

private:
    std::optional<FontChoice> font_;
    std::map<std::pair<int, std::string>, std::string> fitted_;
};

}  // namespace folivo
