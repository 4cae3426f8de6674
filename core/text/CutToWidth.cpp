#include "core/text/CutToWidth.h"

#include <vector>

#include "core/text/Cp932.h"

namespace folivo::cp932 {

std::string CutToWidth(std::string_view text, int maxWidth, const std::function<int(std::string_view)>& widthOf) {
    if (widthOf(text) <= maxWidth) return std::string(text);
    // Where each character ends; a cut may fall only there.
    std::vector<std::size_t> ends{0};
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) ends.push_back(i + CharLength(text, i));
    const auto fits = [&](std::size_t end) {
        return widthOf(std::string(text.substr(0, end)) + std::string(kEllipsis)) <= maxWidth;
    };
    if (!fits(0)) return {};
    // A title runs to hundreds of characters and every width is measured
    // in the font: the longest fitting start is found by halving.
    std::size_t low = 0, high = ends.size() - 1;  // ends[low] fits, the whole text does not
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (fits(ends[middle])) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return std::string(text.substr(0, ends[low])) + std::string(kEllipsis);
}

}  // namespace folivo::cp932
