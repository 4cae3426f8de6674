#include "viewer/book/Book.h"

#include <algorithm>
#include <span>

#include "core/fs/WinFiles.h"

namespace folivo {

TReadingDirection ReadingDirectionOf(TFileKind kind) {
    return kind == TFileKind::fkBookLeft ? TReadingDirection::LeftReading : TReadingDirection::RightReading;
}

void TBook::Begin(std::string_view path) {
    Kind = FileKindOf(path);
    ReadingDirection = ReadingDirectionOf(Kind);
    Pages.fill(TRect{});
    JoinsNext.fill(false);
    Path = std::string(path);
    // The file as it is when its lines are read: a change made while the
    // book is read makes it another book the next time.
    Print = {};
    if (Result<std::filesystem::path> host = WinToHost(path)) FingerprintFile(Print, *host);
}

void TBook::FingerprintLoadedPages() {
    const std::size_t count = static_cast<std::size_t>(std::clamp(LastPage + 1, 0, kRows));
    FingerprintPages(Print, std::span(Pages).first(count));
}

}  // namespace folivo
