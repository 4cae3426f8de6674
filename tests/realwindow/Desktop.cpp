#include "Desktop.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Poll.h"

namespace realwindow {

namespace fs = std::filesystem;

namespace {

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

void Desktop::Open(XSession& session, const fs::path& workFolder) {
    session_ = &session;
    input_ = std::make_unique<Input>(session.DisplayName());
    user_ = std::make_unique<Sandbox>(workFolder);
}

void Desktop::Close() {
    // Ended before the session can go, and before their folders do.
    programs_.clear();
    user_.reset();
    input_.reset();
    session_ = nullptr;
}

DesktopProgram& Desktop::Start(const fs::path& programFile, const std::vector<std::string>& arguments) {
    programs_.push_back(std::make_unique<DesktopProgram>(programFile, arguments, *user_, session_->DisplayName()));
    return *programs_.back();
}

std::optional<ClientWindow> Desktop::WaitForWindow(const DesktopProgram& program, const std::string& title,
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

std::optional<ClientWindow> Desktop::WaitForOtherWindow(const DesktopProgram& program,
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

bool Desktop::WaitUntilGone(WindowId window, Bound bound) {
    return PollUntil(
        [&] {
            for (const ClientWindow& client : session_->Clients())
                if (client.id == window && client.viewable) return false;
            return true;
        },
        bound);
}

std::string Desktop::DescribeWindows(const DesktopProgram& program) {
    std::string text = "the program is process " + std::to_string(program.Pid()) + "; windows shown:";
    for (const ClientWindow& client : session_->Clients())
        if (client.viewable) text += " \"" + client.title + "\" (process " + std::to_string(client.pid) + ")";
    return text;
}

std::string Desktop::WaitForScreen(const ScreenCheck& check, Bound bound) {
    std::string problem;
    PollUntil(
        [&] {
            problem = check(session_->Shot());
            return problem.empty();
        },
        bound, Bound(30));
    return problem;
}

void Desktop::ReportOutputs(std::ostream& out) const {
    for (const auto& program : programs_)
        out << "Output of " << program->Process().OutputFile().filename().string() << ":\n"
            << Tail(program->Output(), 4000) << "\n";
}

}  // namespace realwindow
