#include "viewer/library/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace folivo {

bool StepBackThisThread() {
    // Ten steps down weigh a tenth of a thread at normal priority. On this
    // system the niceness is each thread's own.
    constexpr int kNiceness = 10;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness) == 0;
}

}  // namespace folivo
