/*
 * Turns member names as archives store them into code page 932 paths a book can hold, or into an
 * error whose message is fit to show. Checks and splitting are done on the UTF-8 text, and
 * conversion comes last. MemberPathFromUtf8 and IsClutterName walk a name through the same
 * splitter, so both agree on what a folder is.
 */
#include "core/archive/ArchiveNames.h"

#include <array>
#include <cstdint>

#include "core/text/Cp932.h"

namespace folivo {

namespace {

// Every character well formed, none longer than it must be, no surrogate.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length, 0 for a byte that cannot lead. E3 81 82 has
        // length 3; the mask 0x7F >> 3 keeps 3 of the lead, and the two six-bit steps give 0xC1,
        // then 0x3042.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 AF decodes to 0x2F, below the 0x80 a two-byte form must reach, so a "/" cannot hide
        // in a longer spelling.
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Calls visit with each folder or file name of a path, "/" or "\" between.
template <typename Visit>
bool AnyComponent(std::string_view path, Visit visit) {
    std::size_t start = 0;
    // The equal case visits the empty component after a trailing separator, and an empty path
    // once.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (visit(path.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool IsArchiveName(std::string_view cp932Name) {
    for (std::string_view extension : kArchiveExtensions) {
        // A name that is nothing but an extension, such as ".zip", does not count.
        if (cp932Name.size() <= extension.size()) continue;
        std::string_view tail = cp932Name.substr(cp932Name.size() - extension.size());
        // The dot must start a character of its own: no lead byte's second
        // half is a dot, so a byte compare is enough.
        if (cp932::EqualsIgnoreAsciiCase(tail, extension)) return true;
    }
    return false;
}

bool HasControlCharacter(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

std::string ShownMemberName(std::string_view utf8Name) {
    // The name itself may be what breaks a line or a message.
    const bool utf8 = IsUtf8(utf8Name);
    std::string shown;
    for (char c : utf8Name) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7F || (!utf8 && byte >= 0x80) ? '?' : c;
    }
    return shown;
}

Result<std::string> MemberPathFromUtf8(std::string_view utf8Name) {
    const std::string shown = ShownMemberName(utf8Name);
    if (HasControlCharacter(utf8Name)) return Error{"名前に制御文字（改行など）があります: " + shown};
    if (!IsUtf8(utf8Name)) return Error{"名前が正しい UTF-8 ではありません: " + shown};
    const Error climbing{"書庫の外やルートを指す名前です: " + shown};
    if (utf8Name.empty()) return Error{"名前がありません"};
    if (utf8Name.front() == '/' || utf8Name.front() == '\\') return climbing;
    if (utf8Name.size() >= 2 && utf8Name[1] == ':') return climbing;

    std::string path;
    // "a//./b" becomes "a\b", but "a/../b" is refused rather than resolved.
    const bool climbs = AnyComponent(utf8Name, [&](std::string_view component) {
        if (component == "..") return true;
        if (component.empty() || component == ".") return false;
        if (!path.empty()) path += '\\';
        path += component;
        return false;
    });
    if (climbs) return climbing;
    if (path.empty()) return Error{"名前がありません"};

    // Splitting had to come first: in code page 932 the byte of "\" can also be the second half of
    // a character.
    Result<std::string> cp932Path = cp932::FromUtf8(path);
    if (!cp932Path) return Error{"Shift_JIS で表せない名前です: " + shown};
    return std::move(cp932Path).value();
}

bool IsClutterName(std::string_view utf8Name) {
    return AnyComponent(utf8Name, [](std::string_view component) {
        // "." and ".." are not dot files here, so "./a.jpg" is kept and a climbing name is left
        // for MemberPathFromUtf8 to refuse.
        return (component.starts_with('.') && component != "." && component != "..")
               || component == "__MACOSX" || cp932::EqualsIgnoreAsciiCase(component, "Thumbs.db");
    });
}

}  // namespace folivo
