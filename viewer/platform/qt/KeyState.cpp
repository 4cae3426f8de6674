#include "viewer/platform/qt/KeyState.h"

#include <algorithm>

#include "viewer/platform/qt/InputMapping.h"

namespace folivo {

bool KeyState::IsDown(Key key) const {
    return std::any_of(held_.begin(), held_.end(), [key](int qtKey) { return KeyFromQt(qtKey) == key; });
}

}  // namespace folivo
