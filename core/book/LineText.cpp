/*
 * Cuts a stream into bounded line pieces and derives trimmed text, lower-cased paths and titles
 * from such lines. ReadLinePiece works on the stream's buffer directly, so it keeps the stream's
 * end state itself.
 */
#include "core/book/LineText.h"

#include <stdexcept>

#include "core/book/FileKind.h"
#include "core/text/Cp932.h"

namespace folivo {

std::optional<std::string> ReadLinePiece(std::istream& in, std::size_t capacity, LineEnds ends) {
    if (capacity < 2) throw std::invalid_argument("ReadLinePiece needs room for one byte");
    std::streambuf* buffer = in.rdbuf();
    std::string piece;
    // With capacity 256, a 300-byte line arrives as 255 bytes, then 45.
    const std::size_t room = capacity - 1;
    using Traits = std::streambuf::traits_type;
    while (piece.size() < room) {
        int c = buffer->sbumpc();
        if (c == Traits::eof()) break;
        // Peeking first keeps a lone CR as data; a CR LF pair takes up one byte of room.
        if (c == '\r' && ends == LineEnds::Text && buffer->sgetc() == '\n') c = buffer->sbumpc();
        piece.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    if (piece.empty()) {
        // Reads from the buffer set no stream flags, so the end is recorded here.
        in.setstate(std::ios::eofbit);
        return std::nullopt;
    }
    return piece;
}

std::string_view TrimLine(std::string_view line) {
    std::size_t first = 0;
    while (first < line.size() && static_cast<unsigned char>(line[first]) <= 0x20) ++first;
    std::size_t last = line.size();
    while (last > first && static_cast<unsigned char>(line[last - 1]) <= 0x20) --last;
    return line.substr(first, last - first);
}

std::string LowerPath(std::string_view path) { return cp932::AsciiLower(path); }

std::string GroupBookTitle(std::string_view groupLine) {
    std::string_view line = TrimLine(groupLine);
    std::size_t sep = cp932::LastDelimiter(line, "\\:");
    std::string_view name = sep == std::string_view::npos ? line : line.substr(sep + 1);
    // "vol.1.folv" gives "vol.1": only the last extension goes.
    return std::string(name.substr(0, name.size() - FileExtOf(name).size()));
}

}  // namespace folivo
