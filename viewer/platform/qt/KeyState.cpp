/*
 * Tracks held keys by Qt code in three sets; a release goes through at once or waits for
 * BeginBatch, depending on whether its press belongs to the current batch.
 */
#include "viewer/platform/qt/KeyState.h"

#include <algorithm>

#include "viewer/platform/qt/InputMapping.h"

namespace folivo {

void KeyState::Pressed(int qtKey) {
    held_.insert(qtKey);
    pressedThisBatch_.insert(qtKey);
    // Pressed again after a tap in the same batch: the waiting release must not lift it.
    releaseLater_.erase(qtKey);
}

void KeyState::Released(int qtKey) {
    if (pressedThisBatch_.count(qtKey)) {
        releaseLater_.insert(qtKey);
    } else {
        held_.erase(qtKey);
    }
}

void KeyState::BeginBatch() {
    for (int key : releaseLater_) held_.erase(key);
    releaseLater_.clear();
    pressedThisBatch_.clear();
}

void KeyState::ReleaseAll() {
    held_.clear();
    pressedThisBatch_.clear();
    releaseLater_.clear();
}

bool KeyState::IsDown(Key key) const {
    return std::any_of(held_.begin(), held_.end(), [key](int qtKey) { return KeyFromQt(qtKey) == key; });
}

}  // namespace folivo
