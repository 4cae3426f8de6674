// Code page 932 text: scanning by whole characters, ASCII case, and the
// conversions to and from UTF-8 at the edges.

#include <vector>

#include "core/text/Cp932.h"
#include "fuzz/FuzzTarget.h"

namespace folivo::fuzz {

namespace {

// Offsets where a character starts.
std::vector<bool> CharStarts(std::string_view s) {
    std::vector<bool> starts(s.size() + 1, false);
    for (std::size_t i = 0; i < s.size(); i += cp932::CharLength(s, i)) starts[i] = true;
    starts[s.size()] = true;
    return starts;
}

bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

void Cp932Text(std::string_view data) {
    const std::vector<bool> starts = CharStarts(data);

    const std::size_t sep = cp932::LastDelimiter(data, "\\:");
    if (sep != std::string_view::npos) {
        FUZZ_CHECK(starts[sep] && cp932::CharLength(data, sep) == 1);
        FUZZ_CHECK(data[sep] == '\\' || data[sep] == ':');
    }
    if (cp932::EndsWithChar(data, '\\')) FUZZ_CHECK(data.back() == '\\' && starts[data.size() - 1]);

    // Case changes only single-byte letters: the size, every double-byte
    // character and the character boundaries stay.
    const std::string lower = cp932::AsciiLower(data);
    const std::string upper = cp932::AsciiUpper(data);
    FUZZ_CHECK(lower.size() == data.size() && upper.size() == data.size());
    FUZZ_CHECK(CharStarts(lower) == starts && CharStarts(upper) == starts);
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (starts[i] && cp932::CharLength(data, i) == 1) continue;
        FUZZ_CHECK(lower[i] == data[i] && upper[i] == data[i]);
    }
    FUZZ_CHECK(cp932::AsciiLower(upper) == lower);
    FUZZ_CHECK(cp932::EqualsIgnoreAsciiCase(lower, upper));

    // What converts to UTF-8 converts back and gives the same text again.
    Result<std::string> utf8 = cp932::ToUtf8(data);
    if (utf8) {
        FUZZ_CHECK(IsUtf8(*utf8));
        Result<std::string> back = cp932::FromUtf8(*utf8);
        FUZZ_CHECK(back.ok());
        Result<std::string> again = cp932::ToUtf8(*back);
        FUZZ_CHECK(again && *again == *utf8);
    } else {
        FUZZ_CHECK(!utf8.error().message.empty());
    }
    FUZZ_CHECK(IsUtf8(cp932::ToUtf8ForDisplay(data)));

    // Any input taken as UTF-8 either converts or is refused, never
    // replaced by something else.
    Result<std::string> cp = cp932::FromUtf8(data);
    if (cp) FUZZ_CHECK(cp932::ToUtf8(*cp).ok());
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::Cp932Text)
