#pragma once

#include <string_view>

namespace folivo {

class TForm1;

// The open-file dialog for book files; a chosen file is loaded.
void OpenBookDialog(TForm1& form);

// Reads a book file (Windows path) into the page table and page surfaces
// and switches to reading.
void LoadBook(TForm1& form, std::string_view path);

}  // namespace folivo
