// The main window's size, place, maximised state and split, kept between
// runs. Qt's own record of a window's geometry is kept as it is: it knows
// the maximised state and the size to go back to, and on the way back it
// brings onto a screen a window that was left where no screen is now.

#include <QSettings>

#include "maker/form/Form1.h"

namespace zelkit {

namespace {

const QString kGeometryKey = QStringLiteral("MainWindow/Geometry");
const QString kSplitKey = QStringLiteral("MainWindow/Split");

QString SettingsPath(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

}  // namespace

void TForm1::RestorePlacement() {
    if (PlacementFile.empty()) return;
    const QSettings kept(SettingsPath(PlacementFile), QSettings::IniFormat);
    const QByteArray geometry = kept.value(kGeometryKey).toByteArray();
    if (!geometry.isEmpty() && restoreGeometry(geometry)) {
        FPlacementRestored = true;
        FOuterSized = true;
    }
    bool isNumber = false;
    const int split = kept.value(kSplitKey).toInt(&isNumber);
    if (isNumber && split >= 0) {
        HeaderControl1->SetSectionWidth(0, split);
        HeaderControl1SectionResize();
    }
}

// A setting that cannot be written costs the next run its place, nothing
// more: it is not worth a question while the program ends.
void TForm1::KeepPlacement() {
    if (PlacementFile.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(PlacementFile.parent_path(), error);
    QSettings kept(SettingsPath(PlacementFile), QSettings::IniFormat);
    kept.setValue(kGeometryKey, saveGeometry());
    kept.setValue(kSplitKey, HeaderControl1->SectionWidth(0));
    kept.sync();
}

}  // namespace zelkit
