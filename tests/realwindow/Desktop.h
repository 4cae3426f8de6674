#pragma once

// What a user has in front of them during one case: the session's screen,
// a pair of hands, a private user with a home and a library, and the
// programs started so far. The helpers that drive each program work
// through it, so one case can drive several programs on one desktop.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QImage>

#include "ChildProcess.h"
#include "Input.h"
#include "Sandbox.h"
#include "XSession.h"

namespace realwindow {

// Long enough for a machine whose cores are all busy with other work
// (a program may then take half a minute to show its first window); a poll
// ends as soon as it can, so a generous bound costs nothing when all is
// well.
inline constexpr Bound kWindowBound{90000};
inline constexpr Bound kScreenBound{60000};

// "90 s", for a failure message.
std::string Seconds(Bound bound);

// Says what is wrong with a screen; empty when nothing is.
using ScreenCheck = std::function<std::string(const QImage& shot)>;

// A program as a user starts it: its own file in its own folder, on the
// session's display, with the case's private home.
class DesktopProgram {
public:
    DesktopProgram(const std::filesystem::path& programFile, const std::vector<std::string>& arguments,
                   const Sandbox& user, const std::string& displayName);

    long Pid() const { return process_.Pid(); }
    // The program's file name: "Folivo", "Zelkit".
    const std::string& Name() const { return name_; }
    ChildProcess& Process() { return process_; }
    const std::filesystem::path& Folder() const { return folder_; }
    std::string Output() const;

private:
    std::filesystem::path folder_;
    std::string name_;
    ChildProcess process_;
};

class Desktop {
public:
    Desktop() = default;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // A new private user below workFolder, on the session's screen.
    void Open(XSession& session, const std::filesystem::path& workFolder);
    // Ends the programs, then removes the user's folder.
    void Close();

    XSession& X() { return *session_; }
    Input& Hands() { return *input_; }
    Sandbox& User() { return *user_; }

    // Starts the program; it is ended when the desktop closes, whatever
    // happens.
    DesktopProgram& Start(const std::filesystem::path& programFile, const std::vector<std::string>& arguments = {});

    // The first window of the program with that title, once it is shown.
    std::optional<ClientWindow> WaitForWindow(const DesktopProgram& program, const std::string& title,
                                              Bound bound = kWindowBound);
    // Any window of the program that is shown and is not one of these.
    std::optional<ClientWindow> WaitForOtherWindow(const DesktopProgram& program, const std::vector<WindowId>& known,
                                                   Bound bound = kWindowBound);
    bool WaitUntilGone(WindowId window, Bound bound = kWindowBound);
    // The program's process and what the screen shows now, for a failure
    // message.
    std::string DescribeWindows(const DesktopProgram& program);
    // What the screen shows now, in words, for a failure message: each
    // window shown with its program, place and focus and the colours it
    // mostly shows, where the pointer is, and which programs still run.
    // Starts with kOnTheScreen.
    std::string DescribeScreen();
    static constexpr const char* kOnTheScreen = "On the screen: ";

    // Polls the screen until check finds nothing wrong; returns what it
    // found wrong the last time and what the screen showed, empty on
    // success.
    std::string WaitForScreen(const ScreenCheck& check, Bound bound = kScreenBound);

    // The last part of each program's output, for whoever reads a failure.
    void ReportOutputs(std::ostream& out) const;

private:
    XSession* session_ = nullptr;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Sandbox> user_;
    std::vector<std::unique_ptr<DesktopProgram>> programs_;
};

}  // namespace realwindow
