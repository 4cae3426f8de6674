#include "core/book/WriteRows.h"

#include "core/fs/WinFiles.h"

namespace folivo {

Status WriteRows(std::string_view windowsPath, const std::vector<std::string>& rows) {
    std::string bytes;
    std::size_t size = 0;
    for (const std::string& row : rows) size += row.size() + 2;
    bytes.reserve(size);
    for (const std::string& row : rows) {
        bytes += row;
        bytes += "\r\n";
    }
    return ReplaceWinFile(windowsPath, bytes);
}

}  // namespace folivo
