// The helpers that drive the programs, on a machine too busy to answer at
// once: a program stopped for a while stands for one that the machine
// gives no time. A wait that fails says what the screen showed.

#include <signal.h>

#include <thread>

#include "ZelkitFixture.h"

namespace realwindow {
namespace {

// Stops a program now and lets it go on after a while, whatever the case
// does meanwhile.
class Stall {
public:
    Stall(pid_t pid, Bound length) : pid_(pid) {
        ::kill(pid_, SIGSTOP);
        wakeUp_ = std::thread([pid, length] {
            std::this_thread::sleep_for(length);
            ::kill(pid, SIGCONT);
        });
    }
    ~Stall() {
        wakeUp_.join();
        ::kill(pid_, SIGCONT);
    }
    Stall(const Stall&) = delete;
    Stall& operator=(const Stall&) = delete;

private:
    pid_t pid_;
    std::thread wakeUp_;
};

class HarnessTest : public ZelkitTest {};

// The drag ends only once Zelkit has answered that it takes the files; a
// release before that is a drop on nothing.
TEST_F(HarnessTest, AFileDraggedOntoAZelkitSlowToAnswerIsDroppedOnceItAnswers) {
    ASSERT_NO_FATAL_FAILURE(StartMakingALeftReadingBookWithTwoPicturesToDrag());
    {
        const Stall stall(static_cast<pid_t>(zelkit_->Pid()), Bound(4000));
        Drag(X().ClientArea(mainWindow_).topLeft() + QPoint(100, 150));
    }
    EXPECT_EQ(DropAnswer(), "dropped: copy");
}

TEST_F(HarnessTest, AWaitThatFailsSaysWhichWindowsTheScreenShowsAndWhichProgramsRun) {
    ASSERT_NO_FATAL_FAILURE(StartZelkit());
    const std::string pid = std::to_string(zelkit_->Pid());
    const std::string said = WaitForScreen([](const QImage&) { return std::string("nothing is right"); }, Bound(300));

    for (const std::string& part : {
             std::string("nothing is right (still after 1 s). ") + Desktop::kOnTheScreen,
             "the window \"" + std::string(kMainTitle) + "\" of Zelkit (process " + pid + "), ",
             // The start menu: white, in front, 500 x 192.
             "the window \"" + std::string(kStartMenuTitle) + "\" of Zelkit (process " + pid + "), 500 x 192 at (",
             std::string(", with the focus, showing mostly #FFFFFF ("),
             std::string("the pointer at ("),
             "Zelkit (process " + pid + ") is running.",
         }) {
        EXPECT_NE(said.find(part), std::string::npos) << "no \"" << part << "\" in: " << said;
    }

    // A program that has ended is said to have ended, and how.
    ::kill(static_cast<pid_t>(zelkit_->Pid()), SIGKILL);
    ASSERT_TRUE(zelkit_->Process().WaitForExit(kWindowBound));
    std::string after;
    EXPECT_TRUE(PollUntil(
        [&] {
            after = DescribeScreen();
            return after.find("of Zelkit") == std::string::npos;
        },
        kWindowBound))
        << "the windows of an ended program stay: " << after;
    EXPECT_NE(after.find("no window, the screen showing mostly "), std::string::npos) << after;
    EXPECT_NE(after.find("Zelkit (process " + pid + ") has ended with signal 9"), std::string::npos) << after;
}

}  // namespace
}  // namespace realwindow
