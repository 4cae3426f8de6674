/*
 * Builds one shell line from quoted arguments, runs it through popen and collects output and exit
 * status.
 */
#include "Commands.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace install_tests {

namespace {

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    // A quote cannot be escaped inside single quotes, so it closes them, adds \' and opens them
    // again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& arguments, const std::vector<std::string>* environment) {
    std::string line;
    if (environment) {
        // env -i starts from an empty environment, so only the listed variables reach the program.
        line = "env -i";
        for (const std::string& variable : *environment) line += " " + Quoted(variable);
    }
    for (const std::string& argument : arguments) line += (line.empty() ? "" : " ") + Quoted(argument);
    line += " 2>&1";
    CommandResult result;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    // A program ended by a signal keeps -1.
    if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

bool OnPath(const std::string& program) {
    // command is built into the shell, hence the sh.
    return RunCommand({"sh", "-c", "command -v " + Quoted(program) + " >/dev/null"}).status == 0;
}

}  // namespace install_tests
