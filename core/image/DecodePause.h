#pragma once

#include <functional>

namespace folivo {

// A decode made ahead of need can give way, between rows, to a decode a
// reader is waiting for: a lower priority alone still leaves it a share of
// the cores. The decoders call GoOnBetweenRows() after each row they give;
// it calls the pause the thread has set, if any, which returns when the
// decode may go on: true, or false when it is given up (the decode then
// fails at once, its picture unmade).
bool GoOnBetweenRows();

// Sets the calling thread's pause for as long as it lives.
class TDecodePauseScope {
public:
    explicit TDecodePauseScope(std::function<bool()> pause);
    ~TDecodePauseScope();
    TDecodePauseScope(const TDecodePauseScope&) = delete;
    TDecodePauseScope& operator=(const TDecodePauseScope&) = delete;

private:
    std::function<bool()> pause_;
    const std::function<bool()>* outer_;
};

}  // namespace folivo
