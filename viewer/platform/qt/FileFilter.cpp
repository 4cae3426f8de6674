/*
 * Turns a Windows open-dialog filter into Qt's name filter list. QtNameFilters cuts the string at
 * '|' into description and pattern fields, cuts each pattern field at ';', and sends the trimmed
 * patterns through CaseInsensitiveGlob before joining the results. The pieces are views into the
 * caller's string, copied only when they are appended to the output.
 */
#include "viewer/platform/qt/FileFilter.h"

#include <vector>

namespace folivo {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Empty parts are kept, so descriptions and patterns stay paired: "a||b|*.c" gives four parts, the
// second empty. Empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

std::string CaseInsensitiveGlob(std::string_view pattern) {
    if (pattern == "*.*") return "*";
    // Wrapping a letter that already stands inside brackets would nest them and change the set.
    if (pattern.find('[') != std::string_view::npos) return std::string(pattern);
    std::string glob;
    for (char c : pattern) {
        if (IsAsciiLetter(c)) {
            glob += '[';
            glob += ToLowerAscii(c);
            glob += ToUpperAscii(c);
            glob += ']';
        } else {
            glob += c;
        }
    }
    return glob;
}

std::string QtNameFilters(std::string_view windowsFilter) {
    const auto fields = Split(windowsFilter, '|');
    std::string filters;
    // A last description with no pattern field is skipped, as is the empty field after a closing
    // '|'.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        std::string globs;
        for (auto pattern : Split(fields[i + 1], ';')) {
            pattern = Trim(pattern);
            if (pattern.empty()) continue;
            if (!globs.empty()) globs += ' ';
            globs += CaseInsensitiveGlob(pattern);
        }
        if (globs.empty()) continue;
        if (!filters.empty()) filters += ";;";
        filters += Trim(fields[i]);
        filters += " (" + globs + ")";
    }
    return filters;
}

}  // namespace folivo
