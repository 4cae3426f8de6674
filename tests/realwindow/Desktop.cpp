/*
 * Runs programs on a test desktop, waits for what they show and puts the screen into words for
 * failure messages. Open must come first, as it sets the session and the sandbox that Start uses;
 * Close ends the programs and lets go of both. The waiting methods ask the session anew on each
 * poll and match windows by process id. When a screen check runs out of time, its last problem is
 * joined with a description of windows, pointer and programs.
 */
#include "Desktop.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "Poll.h"
#include "ScreenChecks.h"

namespace realwindow {

namespace fs = std::filesystem;

namespace {

std::string Tail(const std::string& text, std::size_t length) {
    return text.size() <= length ? text : "..." + text.substr(text.size() - length);
}

std::string SizeAndPlace(const QRect& area) {
    return std::to_string(area.width()) + " x " + std::to_string(area.height()) + " at " + Text(area.topLeft());
}

// Up to three colours an area shows most, with their shares (those of a
// hundredth of it or more): enough to tell a black screen from a white
// page, a dialog from a picture.
std::string MainColours(const QImage& shot, const QRect& area) {
    const QRect inside = area & shot.rect();
    // Also keeps the total below from being zero, by which the shares are divided.
    if (inside.isEmpty()) return "nothing (it lies off the screen)";
    std::unordered_map<QRgb, long> counts;
    // Alpha is masked off, so that pixels differing only there count as one colour.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[shot.pixel(x, y) & 0xFFFFFFu];
    std::vector<std::pair<QRgb, long>> sorted(counts.begin(), counts.end());
    const std::size_t shown = std::min<std::size_t>(3, sorted.size());
    // Only the leading entries need to be in order, so the rest of a possibly long list stays
    // unsorted.
    std::partial_sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(shown), sorted.end(),
                      [](const auto& a, const auto& b) { return a.second > b.second; });
    const long total = static_cast<long>(inside.width()) * inside.height();
    std::string text = "mostly";
    for (std::size_t i = 0; i < shown; ++i) {
        const long percent = sorted[i].second * 100 / total;
        // Shares are rounded down, so anything under a hundredth reads 0 and ends the list. The
        // first colour is named even then, so the text is not left empty.
        if (i > 0 && percent == 0) break;
        text += (i ? ", " : " ") + Hex(sorted[i].first) + " (" + std::to_string(percent) + "%)";
    }
    return text;
}

}  // namespace

// Rounds up, so that a short bound does not read as "0 s": 1500 ms gives 2 s, and 30 ms gives 1 s.
std::string Seconds(Bound bound) { return std::to_string((bound.count() + 999) / 1000) + " s"; }

DesktopProgram::DesktopProgram(const fs::path& programFile, const std::vector<std::string>& arguments,
                               const Sandbox& user, const std::string& displayName)
    : folder_(programFile.parent_path()), name_(programFile.filename().string()), process_([&] {
          // The launch is put together inside the initialiser because process_ starts the program
          // as it is constructed and cannot be assigned later.
          Launch launch;
          launch.argv.push_back(programFile.string());
          launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
          launch.environment = user.Environment(displayName);
          // Started from its own folder, as from a file manager.
          launch.workingFolder = programFile.parent_path();
          // A program file named "viewer" writes to viewer.output.txt in the sandbox root.
          launch.outputFile = user.Root() / (programFile.filename().string() + ".output.txt");
          return launch;
      }()) {}

// Reads the file afresh, so a call while the program still runs gives what has been written so
// far.
std::string DesktopProgram::Output() const {
    std::ifstream in(process_.OutputFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Desktop::Open(XSession& session, const fs::path& workFolder) {
    // Only borrowed: the session must outlive the time until Close.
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
    // Each program lives in its own allocation, so the returned reference stays good while the
    // list grows, until Close clears it.
    programs_.push_back(std::make_unique<DesktopProgram>(programFile, arguments, *user_, session_->DisplayName()));
    return *programs_.back();
}

// The title must match exactly and the window must belong to the started process itself, not to a
// helper with another pid. Empty when the bound runs out.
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

// Finds a window whose title need not be known, such as a dialog. The caller lists the ids that
// were there before; the first other viewable one of this program is returned.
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

// A window that still exists but is no longer viewable counts as gone too.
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
    return program.Name() + " is process " + std::to_string(program.Pid()) + ". " + DescribeScreen();
}

std::string Desktop::DescribeScreen() {
    // Taken once, so that the colours given for all windows come from the same moment.
    const QImage shot = session_->Shot();
    const WindowId active = session_->ActiveWindow();
    std::string text = kOnTheScreen;
    int shown = 0;
    for (const ClientWindow& client : session_->Clients()) {
        if (!client.viewable) continue;
        ++shown;
        // Windows of processes not started here keep the bare number; for the others the loop puts
        // the program's name in front.
        std::string owner = "process " + std::to_string(client.pid);
        for (const auto& program : programs_)
            if (program->Pid() == client.pid) owner = program->Name() + " (" + owner + ")";
        const QRect area = session_->ClientArea(client.id);
        text += "the window \"" + client.title + "\" of " + owner + ", " + SizeAndPlace(area) +
                (client.id == active ? ", with the focus" : "") + ", showing " + MainColours(shot, area) + "; ";
    }
    if (shown == 0) text += "no window, the screen showing " + MainColours(shot, shot.rect()) + "; ";
    text += "the pointer at " + Text(session_->Pointer());
    for (const auto& program : programs_) {
        // A zero bound asks for the state without waiting, so describing the screen does not hold
        // up a failing test.
        const std::optional<ExitStatus> status = program->Process().WaitForExit(Bound(0));
        text += "; " + program->Name() + " (process " + std::to_string(program->Pid()) + ") " +
                (status ? "has ended with " + Describe(*status) : "is running");
    }
    return text + ".";
}

// The check returns its complaint, or an empty text once satisfied, and this method answers in the
// same way. Each poll replaces the complaint, so the one reported belongs to the last shot
// checked.
std::string Desktop::WaitForScreen(const ScreenCheck& check, Bound bound) {
    std::string problem;
    PollUntil(
        [&] {
            problem = check(session_->Shot());
            return problem.empty();
        },
        bound, Bound(30));
    if (problem.empty()) return problem;
    // The description uses a new shot, taken after the time ran out.
    return problem + " (still after " + Seconds(bound) + "). " + DescribeScreen();
}

// Gives the end of each output, at most 4000 bytes after the dots, as the last lines tend to tell
// why a program stopped.
void Desktop::ReportOutputs(std::ostream& out) const {
    for (const auto& program : programs_)
        out << "Output of " << program->Process().OutputFile().filename().string() << ":\n"
            << Tail(program->Output(), 4000) << "\n";
}

}  // namespace realwindow
