/*
 * Checks that a list file may be replaced before handing its rows to WriteRows, and completes the
 * name typed for it.
 */
#include "maker/model/ListFile.h"

#include <filesystem>

#include "core/book/FileKind.h"
#include "core/book/WriteRows.h"
#include "core/fs/HostText.h"
#include "core/fs/WinFiles.h"
#include "core/text/Cp932.h"

namespace zelkit {

namespace fs = std::filesystem;

folivo::Status WriteListFile(std::string_view windowsPath, const std::vector<std::string>& rows) {
    folivo::Result<fs::path> host = folivo::WinToHost(windowsPath);
    if (!host) return host.error();
    std::error_code error;
    const fs::file_status status = fs::status(*host, error);
    // A path with no file yet, or whose status cannot be read, passes on to WriteRows, whose
    // result is returned.
    if (!error && fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none)
        return folivo::Error{"読み取り専用のファイルです: " + folivo::DisplayPath(*host)};
    return folivo::WriteRows(windowsPath, rows);
}

std::string CompletedSaveName(const std::string& name, int bookKind) {
    const std::string ext = folivo::FileExtOf(name);
    // A known extension stays even when it belongs to another kind: "a.gpa" is kept for kind 1,
    // while "a.folv" becomes "a.folv.folvL".
    for (const char* kept : {".folvL", ".folvR", ".gpa"})
        if (folivo::cp932::EqualsIgnoreAsciiCase(ext, kept)) return name;
    switch (bookKind) {
        case 1:
            return name + ".folvL";
        case 2:
            return name + ".folvR";
        case 3:
            return name + ".gpa";
        default:
            return name;
    }
}

}  // namespace zelkit
