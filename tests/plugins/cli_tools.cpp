/*
 * Runs a shell command in a fresh temporary folder and hands back the one file it was asked to
 * make. The single-input form fills in {in} and passes on to the general one, which writes the
 * inputs, fills in {out}, runs the line and removes the folder. Failures are reported to the
 * running test, and the caller gets empty bytes.
 */
#include "cli_tools.h"

#include "testdata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdlib.h>

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again. An empty `from` would never end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

Bytes runTool(const std::string& command, const Bytes& input, const std::string& inputName,
              const std::string& outputName) {
    return runTool(replaced(command, "{in}", inputName), {{inputName, input}}, outputName);
}

Bytes runTool(const std::string& command, const std::vector<std::pair<std::string, Bytes>>& inputs,
              const std::string& outputName) {
    std::string pattern = (fs::temp_directory_path() / "folivo-tool-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so it needs a buffer it can change.
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "mkdtemp failed";
        return {};
    }
    const fs::path folder = pattern;
    for (const auto& [name, bytes] : inputs)
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string line = "cd '" + folder.string() + "' && " + replaced(command, "{out}", outputName) + " >log 2>&1";
    Bytes output;
    if (std::system(line.c_str()) != 0 || !fs::exists(folder / outputName)) {
        // The log lies in the folder removed below, so it has to be read now.
        std::ifstream logFile(folder / "log");
        std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
        ADD_FAILURE() << "`" << command << "` failed (the tools come with tools/packages.sh):\n" << log;
    } else {
        output = readFile(folder / outputName);
    }
    fs::remove_all(folder);
    return output;
}
