#include "viewer/screens/RowTitles.h"

#include "core/text/CutToWidth.h"

namespace folivo {

namespace {

// Enough for every row of a long visit; past it the widths are measured
// afresh rather than kept without end.
constexpr std::size_t kKept = 4096;

}  // namespace

const std::string& TRowTitles::Fit(const TDrawScreen& screen, const std::string& title, int width) {
    if (font_ != screen.TextFont || fitted_.size() >= kKept) {
        fitted_.clear();
        font_ = screen.TextFont;
    }
    auto key = std::make_pair(width, title);
    auto found = fitted_.find(key);
    if (found == fitted_.end()) {
        std::string cut =
            cp932::CutToWidth(title, width, [&](std::string_view text) { return screen.StringWidth(text); });
        found = fitted_.emplace(std::move(key), std::move(cut)).first;
    }
    return found->second;
}

}  // namespace folivo
