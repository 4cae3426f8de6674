#include "core/archive/ArchiveNames.h"

#include <array>

#include "core/text/Cp932.h"

namespace folivo {

bool IsArchiveName(std::string_view cp932Name) {
    static constexpr std::array<std::string_view, 5> kExtensions = {".cbz", ".zip", ".cbr", ".rar", ".7z"};
    for (std::string_view extension : kExtensions) {
        if (cp932Name.size() <= extension.size()) continue;
        std::string_view tail = cp932Name.substr(cp932Name.size() - extension.size());
        // The dot must start a character of its own: no lead byte's second
        // half is a dot, so a byte compare is enough.
        if (cp932::EqualsIgnoreAsciiCase(tail, extension)) return true;
    }
    return false;
}

Result<std::string> MemberPathFromUtf8(std::string_view utf8Name) {
    const Error unusable{"書庫の中の名前として使えません: " + std::string(utf8Name)};
    if (utf8Name.empty() || utf8Name.front() == '/' || utf8Name.front() == '\\') return unusable;
    if (utf8Name.size() >= 2 && utf8Name[1] == ':') return unusable;

    std::string path;
    std::size_t start = 0;
    while (start <= utf8Name.size()) {
        std::size_t end = utf8Name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = utf8Name.size();
        std::string_view component = utf8Name.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".") continue;
        if (component == "..") return unusable;
        if (!path.empty()) path += '\\';
        path += component;
    }
    if (path.empty()) return unusable;

    Result<std::string> cp932Path = cp932::FromUtf8(path);
    if (!cp932Path) return Error{"Shift_JIS で表せない名前です: " + std::string(utf8Name)};
    return std::move(cp932Path).value();
}

}  // namespace folivo
