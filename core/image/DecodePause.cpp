/*
 * Holds a per-thread pointer to the innermost scope's pause; scopes must end on their own thread,
 * in reverse order, to restore the outer one.
 */
#include "core/image/DecodePause.h"

#include <utility>

namespace folivo {

namespace {
thread_local const std::function<bool()>* threadPause = nullptr;
}  // namespace

bool GoOnBetweenRows() { return !threadPause || (*threadPause)(); }

TDecodePauseScope::TDecodePauseScope(std::function<bool()> pause) : pause_(std::move(pause)), outer_(threadPause) {
    threadPause = &pause_;
}

TDecodePauseScope::~TDecodePauseScope() { threadPause = outer_; }

}  // namespace folivo
