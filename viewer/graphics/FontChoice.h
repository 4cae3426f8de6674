#pragma once

#include <string>

namespace folivo {

// A font as the font dialog, the settings and the text drawing know it.
struct FontChoice {
    std::string name;  // face name, UTF-8
    int height = 0;    // character height in pixels; 0 lets the system choose
    int weight = 100;  // 100 normal, 1000 bold; anything between is kept
    bool italic = false;
    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

inline constexpr int kNormalWeight = 100;
inline constexpr int kBoldWeight = 1000;

// Weight 600 and up draws bold; anything less draws normal.
constexpr bool IsBoldWeight(int weight) { return weight >= 600; }

}  // namespace folivo
