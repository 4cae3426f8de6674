/*
 * Points HOME and XDG_DATA_HOME into a given folder for as long as the object lives, then restores
 * both.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelkit::testing {

// The desktop's trash of a home folder inside the test's tree.
class ScopedHome {
public:
    explicit ScopedHome(const std::filesystem::path& home) {
        Keep("HOME", home);
        Keep("XDG_DATA_HOME", home / ".local/share");
    }
    ~ScopedHome() {
        for (const auto& [name, value] : saved_) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    void Keep(const char* name, const std::filesystem::path& value) {
        const char* old = getenv(name);
        // The old value is copied because setenv may invalidate the pointer from getenv. An unset
        // variable is kept as nullopt, so the destructor removes it again instead of leaving it
        // empty.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        std::filesystem::create_directories(value);
        setenv(name, value.c_str(), 1);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace zelkit::testing
