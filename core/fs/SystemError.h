#pragma once

#include <string>

namespace folivo {

// Why the system refused (an errno value), as the user reads it.
std::string SystemErrorReason(int err);

}  // namespace folivo
