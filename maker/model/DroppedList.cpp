#include "maker/model/DroppedList.h"

#include "core/book/LineText.h"
#include "core/book/PageEntry.h"
#include "core/text/Cp932.h"

namespace zelkit {

namespace {

using folivo::TFileKind;

// A row that shows the file is of its kind.
bool IsRowOfKind(std::string_view row, TFileKind kind) {
    if (kind == TFileKind::fkGroup) {
        const TFileKind named = folivo::FileKindOf(row);
        return named == TFileKind::fkBook || named == TFileKind::fkBookLeft || named == TFileKind::fkBookRight;
    }
    return folivo::ParseEntryLine(row).ok();
}

// True when the text ends in a lead byte whose second byte has not come
// yet: a long line is read in pieces, and a piece may end inside a
// character.
bool EndsInsideACharacter(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 1 == text.size()) return folivo::cp932::IsLeadByte(static_cast<unsigned char>(text[i]));
        i += folivo::cp932::CharLength(text, i);
    }
    return false;
}

}  // namespace

folivo::Result<std::vector<std::string>> ReadDroppedList(std::istream& in, TFileKind kind) {
    const auto notOfKind = [kind](const std::string& why) {
        return folivo::Error{(kind == TFileKind::fkGroup ? "グル－プファイルではありません（" : "本のファイルではありません（") +
                             why + "）"};
    };
    std::vector<std::string> rows;
    bool anyRowOfKind = false;
    std::string cut;  // the start of a character that the last piece ended inside
    std::size_t line = 1;
    const auto notText = [&] { return notOfKind(std::to_string(line) + " 行目が Shift_JIS のテキストではありません"); };
    while (std::optional<std::string> piece =
               folivo::ReadLinePiece(in, folivo::kBookLineCapacity, folivo::LineEnds::Text)) {
        // A binary file shows a NUL at once; nothing more of it is read.
        if (piece->find('\0') != std::string::npos)
            return notOfKind(std::to_string(line) + " 行目に NUL バイトがあります");
        std::string text = cut + *piece;
        cut.clear();
        if (EndsInsideACharacter(text)) {
            cut = text.back();
            text.pop_back();
        }
        if (!folivo::cp932::ToUtf8(text)) return notText();
        const std::string_view row = folivo::TrimLine(*piece);
        anyRowOfKind = anyRowOfKind || IsRowOfKind(row, kind);
        rows.emplace_back(row);
        if (piece->back() == '\n') ++line;
    }
    if (in.bad()) return folivo::Error{"ファイルを読み終えられませんでした"};
    if (!cut.empty()) return notText();
    if (!rows.empty() && !anyRowOfKind)
        return notOfKind(kind == TFileKind::fkGroup ? "本のファイルを指す行がありません" : "本の行がありません");
    return rows;
}

}  // namespace zelkit
