#include "viewer/graphics/FontFaces.h"

#include <iterator>

namespace folivo {

namespace {

// Faces of this system that stand in for the Windows Japanese faces:
// proportional ones for a "P" face, Mincho for a Mincho face.
const char* const kGothicFaces[] = {"IPAGothic", "Noto Sans CJK JP", "VL Gothic", "TakaoGothic"};
const char* const kPGothicFaces[] = {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "VL PGothic"};
const char* const kMinchoFaces[] = {"IPAMincho", "Noto Serif CJK JP", "IPAGothic"};

}  // namespace

std::vector<std::string> FontFamiliesFor(const std::string& faceName) {
    std::vector<std::string> families;
    if (!faceName.empty() && faceName != "System") families.push_back(faceName);
    const bool mincho = faceName.find("明朝") != std::string::npos || faceName.find("Mincho") != std::string::npos;
    const bool proportional = faceName.find("Ｐ") != std::string::npos || faceName.find("PGothic") != std::string::npos;
    if (mincho) {
        families.insert(families.end(), std::begin(kMinchoFaces), std::end(kMinchoFaces));
    } else if (proportional) {
        families.insert(families.end(), std::begin(kPGothicFaces), std::end(kPGothicFaces));
    } else {
        families.insert(families.end(), std::begin(kGothicFaces), std::end(kGothicFaces));
    }
    families.emplace_back("sans-serif");
    return families;
}

}  // namespace folivo
