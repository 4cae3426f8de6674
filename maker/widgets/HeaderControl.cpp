/*
 * Builds a horizontal header over its own model, which has labels but no rows, and tells a dragged
 * divider from a width set in code by a flag held up around the resize.
 */
#include "maker/widgets/HeaderControl.h"

#include <algorithm>

namespace zelkit {

THeaderControl::THeaderControl(const QStringList& sectionTexts, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), FSections(0, static_cast<int>(sectionTexts.size())) {
    FSections.setHorizontalHeaderLabels(sectionTexts);
    setModel(&FSections);
    setDefaultAlignment(Qt::AlignCenter);
    setSectionsMovable(false);
    setSectionsClickable(false);
    setStretchLastSection(false);
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Interactive);
    connect(this, &QHeaderView::sectionResized, this, [this](int section, int, int) {
        if (!FSettingWidth && OnSectionResize) OnSectionResize(section);
    });
}

void THeaderControl::SetSectionWidth(int section, int width) {
    // resizeSection emits sectionResized before it returns, so the constructor's lambda still
    // finds the flag set and stays silent.
    FSettingWidth = true;
    resizeSection(section, std::max(0, width));
    FSettingWidth = false;
}

}  // namespace zelkit
