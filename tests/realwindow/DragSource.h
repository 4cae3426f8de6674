#pragma once

// Files dragged from another program onto a window, as from a file
// manager: our own drag source holds them, and says what the drop target
// answered while the pointer was over it and when it was released.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QPoint>
#include <QRect>

#include "Desktop.h"

namespace realwindow {

constexpr const char* kDragSourceTitle = "drag-source";

class DragSource {
public:
    explicit DragSource(Desktop& desktop) : desktop_(desktop) {}

    // Starts the drag source with the files, moved off the target's area.
    void Start(const std::vector<std::filesystem::path>& files, const std::function<QRect()>& targetArea);
    // Presses on the drag source, moves the pointer to the point in steps
    // and releases there: over a target (overTarget), once it has answered
    // that it takes the files; elsewhere at once.
    void Drag(QPoint screen, const std::function<bool(QPoint)>& overTarget);
    // What the drop target answered to the last drag, as the drag source
    // reports it; a dialog the drop opens comes after it.
    std::string DropAnswer();

private:
    // The drag source's lines of that kind ("dropped: ", "over: ").
    std::vector<std::string> Reports(const std::string& kind) const;

    Desktop& desktop_;
    DesktopProgram* program_ = nullptr;
    WindowId window_ = 0;
    std::size_t reportsBefore_ = 0;
};

}  // namespace realwindow
