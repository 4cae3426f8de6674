/*
 * Builds the file filter for a book kind and runs Qt's save dialog with it. Filter's text is a
 * label and patterns split by "|", and the runner passes on just the part before it.
 */
#include "maker/form/SaveDialog.h"

#include <QFile>
#include <QFileDialog>

#include "maker/model/EntryList.h"

namespace zelkit {

QString TSaveDialog::Filter(int bookKind) {
    if (bookKind == kGroupBookKind) return QStringLiteral("グル－プファイル(*.gpa)|*.gpa");
    return QStringLiteral("Folivoファイル(*.folv *.folvL *.folvR)|*.folv; *.folvL; *.folvR");
}

std::optional<std::filesystem::path> RunFileSaveDialog(QWidget* parent, const QString& filter,
                                                       const std::filesystem::path& proposed) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The label holds the patterns in its parentheses, which is how Qt
    // reads a filter; the part after "|" repeats them for Windows.
    dialog.setNameFilter(filter.section(QLatin1Char('|'), 0, 0));
    // A proposed "/a/b.folv" opens folder /a with b.folv filled in; a bare "b.folv" leaves the
    // starting folder to Qt, and an empty path fills in nothing.
    if (proposed.has_parent_path()) {
        dialog.setDirectory(QFile::decodeName(proposed.parent_path().string().c_str()));
        dialog.selectFile(QFile::decodeName(proposed.filename().string().c_str()));
    } else if (!proposed.empty()) {
        dialog.selectFile(QFile::decodeName(proposed.string().c_str()));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // encodeName reverses the decodeName used above, so the path returns in the file system's
    // encoding.
    return std::filesystem::path(QFile::encodeName(dialog.selectedFiles().front()).toStdString());
}

}  // namespace zelkit
