// The song render's second thread: one task runs beside the calling thread and is joined before
// the call returns. The Win32 backend starts it with the system's own call and gives it the
// floating-point state the process starts with; elsewhere it is a standard library thread.
// Called from the main thread; allocates nothing beyond what the system needs for the thread.
#pragma once

namespace platform {

// Runs task(beside) on a new thread and task(here) on the calling one; returns when both have
// ended. When no thread can be started, both run on the calling thread, task(beside) first.
void runBeside(void (*task)(int), int beside, int here);

} // namespace platform
