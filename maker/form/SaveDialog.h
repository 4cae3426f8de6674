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
// user cancels. It never asks before replacing a file.
using TSaveDialogRunner = std::function<std::optional<std::filesystem::path>(QWidget* parent, const QString& filter,
                                                                             const std::filesystem::path& proposed)>;

std::optional<std::filesystem::path> RunFileSaveDialog(QWidget* parent, const QString& filter,
                                                       const std::filesystem::path& proposed);

struct TSaveDialog {
    // One entry: a label and the three book patterns.
    QString Filter = QStringLiteral("Folivoファイル(*.folv *.folvL *.folvR)|*.folv; *.folvL; *.folvR");
    // Tests answer the dialog through it.
    TSaveDialogRunner Run = RunFileSaveDialog;
};

}  // namespace zelkit
