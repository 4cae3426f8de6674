#pragma once

// Every handler of the maker's forms is entered from an event through
// RunHandler. An error a handler raises ends that handler only: it is shown
// in an error box, as the application's standard box would show it, and the
// program goes on with the list it holds. Nothing escapes into the event
// loop, where it would end the program and lose an unsaved list.

#include <functional>

#include "maker/widgets/MessageBoxes.h"

namespace zelkit {

void RunHandler(QWidget* parent, const TAsker& asker, const std::function<void()>& handler) noexcept;

}  // namespace zelkit
