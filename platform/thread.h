// The song render's threads: one task beside the calling thread, or a team of workers, each
// joined before the call returns. The Win32 backend starts them with the system's own call and
// gives them the floating-point state the process starts with; elsewhere they are standard
// library threads; the browser build has none and runs everything on the calling thread.
// Allocates nothing beyond what the system needs for the threads.
#pragma once

namespace platform {

// Runs task(beside) on a new thread and task(here) on the calling one; returns when both have
// ended. When no thread can be started, both run on the calling thread, task(beside) first.
void runBeside(void (*task)(int), int beside, int here);

inline constexpr int kMaxWorkers = 64;

// Runs task(context, w) on new threads for w = 1 .. workers - 1 (at most kMaxWorkers - 1) and
// task(context, 0) on the calling thread; returns when all have ended. Workers the system has no
// thread for are left out, so the task must claim its work, not be dealt it.
void runWorkers(void (*task)(void* context, int worker), void* context, int workers);

// The processor's hardware threads, at least 1.
int processorCount();

} // namespace platform
