#pragma once

// A status bar with one simple text panel. QStatusBar's own message is a
// passing one that menu hovering wipes; this text stays until it is set
// again.

#include <QLabel>
#include <QStatusBar>

namespace zelkit {

// Every form's status bar is this high, as the forms were designed.
inline constexpr int kStatusBarHeight = 19;

class TStatusBar : public QStatusBar {
public:
    explicit TStatusBar(QWidget* parent = nullptr) : QStatusBar(parent), FPanel(new QLabel(this)) {
        setSizeGripEnabled(false);
        addWidget(FPanel, 1);
    }

    QString SimpleText() const { return FPanel->text(); }
    void SetSimpleText(const QString& text) { FPanel->setText(text); }

private:
    QLabel* FPanel;
};

}  // namespace zelkit
