#include "viewer/book/Book.h"

namespace folivo {

TReadingDirection ReadingDirectionOf(TFileKind kind) {
    return kind == TFileKind::fkBookLeft ? TReadingDirection::LeftReading : TReadingDirection::RightReading;
}

void TBook::Begin(std::string_view path) {
    Kind = FileKindOf(path);
    ReadingDirection = ReadingDirectionOf(Kind);
    Pages.fill(TRect{});
    JoinsNext.fill(false);
}

}  // namespace folivo
