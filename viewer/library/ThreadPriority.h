#pragma once

namespace folivo {

// Lowers the priority of the thread calling it, so that it gives way to the
// threads at normal priority: where it shares a processor with one, it
// gets about a tenth of it. Not lower: a shelf closing waits for the
// decodes of such threads, which on a busy machine must still end soon.
// A thread never comes back from it (a process without the right to raise
// its priority cannot), and the threads it starts inherit it. False where
// the system refuses.
bool StepBackThisThread();

}  // namespace folivo
