#pragma once

// A header bar whose sections size other controls, as the Windows header
// control does. Its resize event fires only when the user drags a
// divider; setting a width from code, as the form's layout rules do, must
// not fire it again, or the rules would feed on themselves.

#include <functional>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QStringList>

namespace zelkit {

class THeaderControl : public QHeaderView {
public:
    THeaderControl(const QStringList& sectionTexts, QWidget* parent = nullptr);

    int SectionWidth(int section) const { return sectionSize(section); }
    // A width below zero is held at zero, the sections' minimum.
    void SetSectionWidth(int section, int width);
    int SectionLeft(int section) const { return sectionPosition(section); }

    std::function<void(int section)> OnSectionResize;

private:
    QStandardItemModel FSections;
    bool FSettingWidth = false;
};

}  // namespace zelkit
