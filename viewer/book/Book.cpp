#include "viewer/book/Book.h"

namespace folivo {

TReadingDirection ReadingDirectionOf(TFileKind kind) {
    return kind == TFileKind::fkBookLeft ? TReadingDirection::LeftReading : TReadingDirection::RightReading;
}

void TBook::Begin(std::string_view path) {
    Kind = FileKindOf(path);
    ReadingDirection = ReadingDirectionOf(Kind);
    for (std::array<int, kRows>* column : {&PageLeft, &PageTop, &PageRight, &PageBottom}) column->fill(0);
}

void TBook::SetPage(int i, const TRect& rect) {
    PageLeft[i] = rect.Left;
    PageTop[i] = rect.Top;
    PageRight[i] = rect.Right;
    PageBottom[i] = rect.Bottom;
}

}  // namespace folivo
