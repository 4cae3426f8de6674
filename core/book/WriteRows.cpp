/*
 * Joins rows into one buffer and hands it to ReplaceWinFile in a single call. The first pass
 * checks every row and totals the size; no rows give empty contents.
 */
#include "core/book/WriteRows.h"

#include "core/fs/WinFiles.h"
#include "core/text/Cp932.h"

namespace folivo {

Status WriteRows(std::string_view windowsPath, const std::vector<std::string>& rows) {
    std::string bytes;
    std::size_t size = 0;
    for (const std::string& row : rows) {
        if (row.find_first_of("\r\n") != std::string::npos)
            return Error{"行の中に改行があるため保存できません: " + cp932::ToUtf8ForDisplay(row.substr(0, row.find_first_of("\r\n")))};
        // The 2 is for CR LF: rows of 3 and 5 bytes need 12.
        size += row.size() + 2;
    }
    bytes.reserve(size);
    for (const std::string& row : rows) {
        bytes += row;
        bytes += "\r\n";
    }
    return ReplaceWinFile(windowsPath, bytes);
}

}  // namespace folivo
