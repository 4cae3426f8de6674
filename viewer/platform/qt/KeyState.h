#pragma once

// Which keys are held, from the window's press and release events: the
// screens poll it every frame (held arrows scroll, a held key at start-up
// changes what opens).

#include <set>

#include "viewer/platform/Platform.h"

namespace folivo {

class KeyState {
public:
    void Pressed(int qtKey);
    // A key let go in the same batch of events it was pressed in stays down
    // until the next batch, so that at least one frame sees a quick tap.
    void Released(int qtKey);
    // A new batch of events begins: taps of the last one are let go now.
    void BeginBatch();
    // Releases never reach a window that lost the focus, so it forgets them
    // all rather than keep a key down forever.
    void ReleaseAll();

    // Several Qt keys can be one key here (Return and Enter, every Other),
    // so it is held while any of them is.
    bool IsDown(Key key) const;

private:
    std::set<int> held_;
    std::set<int> pressedThisBatch_;
    std::set<int> releaseLater_;
};

}  // namespace folivo
