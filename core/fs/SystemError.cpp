/*
 * Turns an errno value into a short Japanese reason that fits inside a longer message, as
 * OpenHostFile does in brackets. Codes that mean the same to the user share one text, and a code
 * without a text is shown by its number.
 */
#include "core/fs/SystemError.h"

#include <cerrno>

namespace folivo {

std::string SystemErrorReason(int err) {
    switch (err) {
        case ENOSPC:
            return "ディスクの空き容量が足りません";
        case EDQUOT:
            return "ディスクの使用量が上限に達しています";
        case EROFS:
            return "読み取り専用のドライブです";
        case EACCES:
        case EPERM:
            return "アクセスが拒否されました";
        case EIO:
            return "ディスクの読み書きに失敗しました";
        case EISDIR:
            return "同じ名前のフォルダがあります";
        case ENOENT:
            return "ファイルまたはフォルダが見つかりません";
        case ENOTDIR:
            return "フォルダでないものがパスの途中にあります";
        case ENAMETOOLONG:
            return "名前が長すぎます";
        // EMFILE is this process's own limit and ENFILE the whole system's.
        case EMFILE:
        case ENFILE:
            return "開いているファイルが多すぎます";
        case ELOOP:
            return "シンボリックリンクが循環しています";
        case ENOMEM:
            return "メモリが足りません";
        case EFBIG:
            return "ファイルが大きすぎます";
        case ETXTBSY:
        case EBUSY:
            return "ファイルが使用中です";
        case EEXIST:
            return "同じ名前のファイルがあります";
        // A rename cannot cross from one file system to another.
        case EXDEV:
            return "別のドライブへは移せません";
        default:
            // The system's own words would be English here.
            return "システムエラー " + std::to_string(err);
    }
}

}  // namespace folivo
