/*
 * Walks both names in step, digit run against digit run or character against character, until a
 * difference decides.
 */
#include "core/text/NaturalOrder.h"

#include <cctype>

namespace folivo {

bool NaturalLess(std::string_view a, std::string_view b) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && digit(a[ie])) ++ie;
            while (je < b.size() && digit(b[je])) ++je;
            // The last digit stays: "007" becomes "7", "000" becomes "0".
            std::size_t is = i, js = j;
            while (is + 1 < ie && a[is] == '0') ++is;
            while (js + 1 < je && b[js] == '0') ++js;
            const std::string_view x = a.substr(is, ie - is), y = b.substr(js, je - js);
            // Without leading zeros the longer run is the larger number, so no run is too long to
            // compare.
            if (x.size() != y.size()) return x.size() < y.size();
            if (x != y) return x < y;
            i = ie, j = je;
            continue;
        }
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[j]));
        if (x != y) return x < y;
        ++i, ++j;
    }
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    // "p01" and "p1" tie until here; their bytes put "p01" first.
    return a < b;
}

}  // namespace folivo
