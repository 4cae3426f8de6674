#pragma once

// Which keys are held, from the window's press and release events: the
// screens poll it every frame (held arrows scroll, a held key at start-up
// changes what opens).

#include <set>

#include "viewer/platform/Platform.h"

namespace folivo {

class KeyState {
public:
    void Pressed(int qtKey) { held_.insert(qtKey); }
    void Released(int qtKey) { held_.erase(qtKey); }
    // Releases never reach a window that lost the focus, so it forgets them
    // all rather than keep a key down forever.
    void ReleaseAll() { held_.clear(); }

    // Several Qt keys can be one key here (Return and Enter, every Other),
    // so it is held while any of them is.
    bool IsDown(Key key) const;

private:
    std::set<int> held_;
};

}  // namespace folivo
