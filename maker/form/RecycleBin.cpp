/*
 * Maps a Windows path to a host path and lets Qt move it to the trash.
 */
#include "maker/form/RecycleBin.h"

#include <QFile>
#include <QString>

#include "core/fs/WinFiles.h"

namespace zelkit {

bool SendToRecycleBin(std::string_view windowsPath) {
    const folivo::Result<std::filesystem::path> host = folivo::WinToHost(windowsPath);
    if (!host) return false;
    std::error_code error;
    // Passing an error code makes a failed check return false instead of throwing.
    if (!std::filesystem::is_regular_file(*host, error)) return false;
    QString pathInTrash;
    return QFile::moveToTrash(QFile::decodeName(host->c_str()), &pathInTrash);
}

}  // namespace zelkit
