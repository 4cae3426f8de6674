#pragma once

// The fixture of every real-window case: one X session (Xvfb and openbox)
// per suite, a private user per case, the programs the case starts, and on
// failure a screenshot and the programs' output kept for the reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "ChildProcess.h"
#include "Input.h"
#include "Sandbox.h"
#include "XSession.h"

namespace realwindow {

// Long enough for a loaded machine; a poll ends as soon as it can.
inline constexpr Bound kWindowBound{20000};
inline constexpr Bound kScreenBound{15000};

// Says what is wrong with a screen; empty when nothing is.
using ScreenCheck = std::function<std::string(const QImage& shot)>;

// A program as a user starts it: its own file in its own folder, on the
// session's display, with the case's private home.
class DesktopProgram {
public:
    DesktopProgram(const std::filesystem::path& programFile, const std::vector<std::string>& arguments,
                   const Sandbox& user, const std::string& displayName);

    long Pid() const { return process_.Pid(); }
    ChildProcess& Process() { return process_; }
    const std::filesystem::path& Folder() const { return folder_; }
    std::string Output() const;

private:
    std::filesystem::path folder_;
    ChildProcess process_;
};

class RealWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    XSession& X() { return *session_; }
    Input& Hands() { return *input_; }
    Sandbox& User() { return *user_; }

    // Starts the program; the case ends it at its end, whatever happens.
    DesktopProgram& Start(const std::filesystem::path& programFile, const std::vector<std::string>& arguments = {});

    // The first window of the program with that title, once it is shown.
    std::optional<ClientWindow> WaitForWindow(const DesktopProgram& program, const std::string& title,
                                              Bound bound = kWindowBound);
    // Any window of the program that is shown and is not one of these.
    std::optional<ClientWindow> WaitForOtherWindow(const DesktopProgram& program, const std::vector<WindowId>& known,
                                                   Bound bound = kWindowBound);
    bool WaitUntilGone(WindowId window, Bound bound = kWindowBound);

    // Polls the screen until check finds nothing wrong; returns what it
    // found wrong the last time, empty on success.
    std::string WaitForScreen(const ScreenCheck& check, Bound bound = kScreenBound);

private:
    static std::filesystem::path CaseName();

    static inline std::unique_ptr<XSession> session_;
    static inline std::string whyNoSession_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Sandbox> user_;
    std::vector<std::unique_ptr<DesktopProgram>> programs_;
};

}  // namespace realwindow
