#include "viewer/screens/BookLoading.h"

#include "core/fs/WinFiles.h"
#include "viewer/form/Form1.h"

namespace folivo {

void OpenBookDialog(TForm1& form) {
    std::optional<std::string> chosen =
        form.machine.OpenFileDialog("Folivoファイル(*.folv *.folvL *.folvR)|*.folv; *.folvL; *.folvR");
    if (!chosen) return;
    Result<std::string> path = HostToWin(*chosen);
    if (!path) {
        form.machine.MessageBox(path.error().message, "Folivo", MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    LoadBook(form, *path);
}

// Book loading is not built yet.
void LoadBook(TForm1& form, std::string_view path) {
    (void)form;
    (void)path;
}

}  // namespace folivo
