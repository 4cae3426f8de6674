#pragma once

// The main window's save dialog. The name it proposes and the name the user
// confirms are the list's file name, which the entry list keeps
// (TEntryList::FileName) so that every command reads it in one place.

#include <QString>

namespace zelkit {

struct TSaveDialog {
    // One entry: a label and the three book patterns.
    QString Filter = QStringLiteral("Folivoファイル(*.folv *.folvL *.folvR)|*.folv; *.folvL; *.folvR");
};

}  // namespace zelkit
