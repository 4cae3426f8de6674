#pragma once

class QCoreApplication;

namespace folivo {

// Gives Qt's own texts (the buttons of a message box, the file and font
// dialogs, the context menus of text fields) in Japanese, as every text of
// ours is, and makes Japanese the locale that dates and sizes are shown in.
// The translations are Qt's own, from where Qt was installed; returns false
// when they are not there, and Qt's texts then stay English.
bool UseJapaneseQtTexts(QCoreApplication& application);

}  // namespace folivo
