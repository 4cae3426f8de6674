#pragma once

// Outside programs run as a user would run them from a shell, with their
// output and exit status kept for the test.

#include <string>
#include <vector>

namespace install_tests {

struct CommandResult {
    int status = -1;     // the exit status; -1 when it did not run or end
    std::string output;  // standard output and standard error together
};

// Runs the program with these arguments and, when environment is given,
// with exactly that environment ("NAME=value" each).
CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::vector<std::string>* environment = nullptr);

// Whether a program of that name is on PATH.
bool OnPath(const std::string& program);

}  // namespace install_tests
