#pragma once

// The environment the benchmarks start a program of ours in on their
// private X screen: a fresh home of its own, the Japanese locale, and the
// drives it is to find its books on.

#include <filesystem>
#include <string>
#include <vector>

#include "XSession.h"

namespace folivo::bench {

// `drives` are "FOLIVO_DRIVE_B=/folder" settings.
inline std::vector<std::string> ProgramEnvironment(const realwindow::XSession& session,
                                                   const std::filesystem::path& home,
                                                   const std::vector<std::string>& drives) {
    std::vector<std::string> environment = {"DISPLAY=" + session.DisplayName(),
                                            "HOME=" + home.string(),
                                            "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                            "XDG_RUNTIME_DIR=" + home.string(),
                                            "PATH=/usr/bin:/bin",
                                            "LANG=ja_JP.UTF-8"};
    environment.insert(environment.end(), drives.begin(), drives.end());
    return environment;
}

}  // namespace folivo::bench
