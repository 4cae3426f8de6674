#pragma once

// LOAD's side of book loading: the open-file dialog, which starts in the
// folder of the last book opened (in the demo library's on the first run),
// and a book named by a host path, chosen in the dialog or given on the
// command line. A book read to its end is remembered for the next LOAD.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "viewer/screens/BookLoading.h"
#include "viewer/settings/Settings.h"

namespace folivo {

// LOAD's dialog lists these files, by this description.
inline constexpr const char* kBookFilesDescription = "Folivoファイル(*.folv *.folvL *.folvR)";
// What a file Folivo does not open is refused with.
inline const std::string kWrongFileMessage =
    std::string(kBookFilesDescription) + "でもグル－プファイル(*.gpa)でもないので開けません";

struct TOpenBookParts {
    // Keeps the folder of the last book opened.
    TViewerSettings& settings;
    // Where the dialog starts before any book has been opened.
    std::filesystem::path demoFolder;
};

// Bytes of fresh memory a volume's pages need on this screen beyond what
// the pages held now give the next book: made ready while the reader
// chooses a book, since fresh memory costs most the first time it is
// written (many times more than writing it again, on a virtual machine).
std::size_t PageMemoryForAVolume(const TDrawScreen& screen);

// The host folder LOAD's dialog starts in: the last book's folder while it
// is there, else the demo library's while that is, else none (the
// platform's choice).
std::string DialogStartFolder(const TOpenBookParts& parts);

// The open-file dialog for book files; a chosen file is opened with
// OpenChosenBook.
TBookLoad OpenBookDialog(const TBookLoading& loading, const TOpenBookParts& parts);

// A book named by a host path, loaded through its Windows path. A path no
// drive holds is reported, and nothing is loaded.
TBookLoad OpenChosenBook(const TBookLoading& loading, const TOpenBookParts& parts, const std::string& hostPath);

// Loads a book (Windows path); once it has been read, its folder is the
// one LOAD's dialog starts in.
TBookLoad LoadAndRemember(const TBookLoading& loading, TViewerSettings& settings, std::string_view path);

}  // namespace folivo
