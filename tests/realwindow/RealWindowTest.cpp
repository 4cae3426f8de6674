#include "RealWindowTest.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Poll.h"

namespace realwindow {

namespace fs = std::filesystem;

namespace {

const fs::path kWorkFolder = REALWINDOW_WORK_DIR;
const fs::path kFailureFolder = REALWINDOW_FAILURE_DIR;

std::string Tail(const std::string& text, std::size_t length) {
    return text.size() <= length ? text : "..." + text.substr(text.size() - length);
}

}  // namespace

DesktopProgram::DesktopProgram(const fs::path& programFile, const std::vector<std::string>& arguments,
                               const Sandbox& user, const std::string& displayName)
    : folder_(programFile.parent_path()), process_([&] {
          Launch launch;
          launch.argv.push_back(programFile.string());
          launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
          launch.environment = user.Environment(displayName);
          // Started from its own folder, as from a file manager.
          launch.workingFolder = programFile.parent_path();
          launch.outputFile = user.Root() / (programFile.filename().string() + ".output.txt");
          return launch;
      }()) {}

std::string DesktopProgram::Output() const {
    std::ifstream in(process_.OutputFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RealWindowTest::SetUpTestSuite() { session_ = XSession::Start(kWorkFolder, whyNoSession_); }

void RealWindowTest::TearDownTestSuite() { session_.reset(); }

void RealWindowTest::SetUp() {
    if (!session_)
        GTEST_SKIP() << "No X server could be started, so the real-window cases do not run: " << whyNoSession_;
    // A screenshot of an earlier failure of this case would mislead now.
    std::error_code ignored;
    fs::remove(kFailureFolder / (CaseName().string() + ".png"), ignored);
    input_ = std::make_unique<Input>(session_->DisplayName());
    user_ = std::make_unique<Sandbox>(kWorkFolder);
}

fs::path RealWindowTest::CaseName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

void RealWindowTest::TearDown() {
    if (session_ && HasFailure()) {
        // What the screen showed, for whoever reads the failure.
        fs::create_directories(kFailureFolder);
        const fs::path shot = kFailureFolder / (CaseName().string() + ".png");
        if (session_->Shot().save(QString::fromStdString(shot.string())))
            std::cout << "Screen at the failure: " << shot.string() << "\n";
        for (const auto& program : programs_)
            std::cout << "Output of " << program->Process().OutputFile().filename().string() << ":\n"
                      << Tail(program->Output(), 4000) << "\n";
    }
    // Ended before the session can go, and before their folders do.
    programs_.clear();
    user_.reset();
}

DesktopProgram& RealWindowTest::Start(const fs::path& programFile, const std::vector<std::string>& arguments) {
    programs_.push_back(std::make_unique<DesktopProgram>(programFile, arguments, *user_, session_->DisplayName()));
    return *programs_.back();
}

std::optional<ClientWindow> RealWindowTest::WaitForWindow(const DesktopProgram& program, const std::string& title,
                                                          Bound bound) {
    std::optional<ClientWindow> found;
    PollUntil(
        [&] {
            for (const ClientWindow& client : session_->Clients()) {
                if (client.pid == program.Pid() && client.title == title && client.viewable) {
                    found = client;
                    return true;
                }
            }
            return false;
        },
        bound);
    return found;
}

std::optional<ClientWindow> RealWindowTest::WaitForOtherWindow(const DesktopProgram& program,
                                                               const std::vector<WindowId>& known, Bound bound) {
    std::optional<ClientWindow> found;
    PollUntil(
        [&] {
            for (const ClientWindow& client : session_->Clients()) {
                if (client.pid != program.Pid() || !client.viewable) continue;
                if (std::find(known.begin(), known.end(), client.id) != known.end()) continue;
                found = client;
                return true;
            }
            return false;
        },
        bound);
    return found;
}

bool RealWindowTest::WaitUntilGone(WindowId window, Bound bound) {
    return PollUntil(
        [&] {
            for (const ClientWindow& client : session_->Clients())
                if (client.id == window && client.viewable) return false;
            return true;
        },
        bound);
}

std::string RealWindowTest::WaitForScreen(const ScreenCheck& check, Bound bound) {
    std::string problem;
    PollUntil(
        [&] {
            problem = check(session_->Shot());
            return problem.empty();
        },
        bound, Bound(30));
    return problem;
}

}  // namespace realwindow
