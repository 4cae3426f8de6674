#pragma once

// The main window's save dialog. The name it proposes and the name the user
// confirms are the list's file name, which the entry list keeps
// (TEntryList::FileName) so that every command reads it in one place. The
// dialog itself works in host paths; the main window turns them into
// Windows paths through the drive map.

#include <filesystem>
#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

namespace zelkit {

// Shows a file-save dialog proposing a name (a host path, or a bare name
// with no folder) and gives the confirmed host path, or nothing when the
// user cancels. It never asks before replacing a file: the name is only
// complete once its extension is added, and the caller asks about that.
using TSaveDialogRunner = std::function<std::optional<std::filesystem::path>(QWidget* parent, const QString& filter,
                                                                             const std::filesystem::path& proposed)>;

std::optional<std::filesystem::path> RunFileSaveDialog(QWidget* parent, const QString& filter,
                                                       const std::filesystem::path& proposed);

struct TSaveDialog {
    // What the dialog lists for the book kind (3 a group, else a book): one
    // entry, a label and its patterns, so that the files of that kind
    // already in the folder show.
    static QString Filter(int bookKind);
    // Tests answer the dialog through it.
    TSaveDialogRunner Run = RunFileSaveDialog;
};

}  // namespace zelkit
