#include "DragSource.h"

#include <gtest/gtest.h>

#include "Poll.h"
#include "ScreenChecks.h"

namespace realwindow {

namespace fs = std::filesystem;

void DragSource::Start(const std::vector<fs::path>& files, const std::function<QRect()>& targetArea) {
    std::vector<std::string> names;
    for (const fs::path& file : files) names.push_back(file.string());
    program_ = &desktop_.Start(REALWINDOW_DRAG_SOURCE, names);
    const auto window = desktop_.WaitForWindow(*program_, kDragSourceTitle);
    ASSERT_TRUE(window) << "the drag source showed no window within " << Seconds(kWindowBound) << ". "
                        << desktop_.DescribeWindows(*program_);
    window_ = window->id;
    const QRect target = targetArea().adjusted(-30, -30, 30, 30);
    // A request that comes while the window manager is still placing the
    // new window can be lost: it is made again until it is done.
    ASSERT_TRUE(PollUntil(
        [&] {
            if (!desktop_.X().ClientArea(window_).intersects(target)) return true;
            desktop_.Hands().MoveWindow(window_, {40, 40});
            return false;
        },
        kWindowBound, Bound(300)))
        << "the drag source stays over the target, whose client area is " << Text(targetArea().topLeft()) << " "
        << targetArea().width() << " x " << targetArea().height() << ". " << desktop_.DescribeScreen();
}

void DragSource::Drag(QPoint screen, const std::function<bool(QPoint)>& overTarget) {
    reportsBefore_ = Reports("dropped: ").size();
    const std::size_t answersBefore = Reports("over: ").size();
    const QPoint from = desktop_.X().ClientArea(window_).center();
    desktop_.Hands().MoveTo(from);
    desktop_.Hands().Press();
    desktop_.Hands().Glide(from, screen, 20);
    // A release before the window under the pointer has answered the drag
    // drops the files on nothing. The target answers, in its own time;
    // over anything else nothing will, and the release comes at once.
    if (overTarget(screen)) {
        PollUntil(
            [&] {
                const auto answers = Reports("over: ");
                return answers.size() > answersBefore && answers.back() != "over: ignore";
            },
            kWindowBound);
    }
    desktop_.Hands().Release();
}

std::string DragSource::DropAnswer() {
    std::string answer =
        "no answer from the drag source within " + Seconds(kWindowBound) + ". " + desktop_.DescribeScreen();
    PollUntil(
        [&] {
            const auto reports = Reports("dropped: ");
            if (reports.size() <= reportsBefore_) return false;
            answer = reports[reportsBefore_];
            return true;
        },
        kWindowBound);
    return answer;
}

std::vector<std::string> DragSource::Reports(const std::string& kind) const {
    std::vector<std::string> lines;
    if (program_ == nullptr) return lines;
    std::string output = program_->Output();
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = output.substr(start, end - start);
        if (line.rfind(kind, 0) == 0) lines.push_back(line);
    }
    return lines;
}

}  // namespace realwindow
