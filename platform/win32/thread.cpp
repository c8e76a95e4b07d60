// The song render's threads on Windows, started with CreateThread: no C run-time is needed to
// start them, so the small build uses them as they are. A new thread starts with the system's
// floating-point state, not the process start's, so it is reset first (fpu.h).
#include "platform/thread.h"

#include "fpu.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {
namespace {

// A worker's task, or runBeside's when `single` is set.
struct Task {
    void (*run)(void*, int);
    void* context;
    void (*single)(int);
    int worker;
};

DWORD WINAPI threadMain(void* task) {
    resetFloatingPoint();
    const Task& t = *static_cast<const Task*>(task);
    if (t.single)
        t.single(t.worker);
    else
        t.run(t.context, t.worker);
    return 0;
}

} // namespace

void runBeside(void (*task)(int), int beside, int here) {
    Task besideTask{nullptr, nullptr, task, beside};
    const HANDLE thread = CreateThread(nullptr, 0, threadMain, &besideTask, 0, nullptr);
    if (!thread) task(beside);
    task(here);
    if (!thread) return;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

void runWorkers(void (*task)(void* context, int worker), void* context, int workers) {
    Task tasks[kMaxWorkers];
    HANDLE threads[kMaxWorkers];
    int started = 0;
    for (int w = 1; w < workers && w < kMaxWorkers; ++w) {
        tasks[started] = {task, context, nullptr, w};
        threads[started] = CreateThread(nullptr, 0, threadMain, &tasks[started], 0, nullptr);
        if (!threads[started]) break; // the ones there are take the missing ones' share
        ++started;
    }
    task(context, 0);
    for (int i = 0; i < started; ++i) {
        WaitForSingleObject(threads[i], INFINITE);
        CloseHandle(threads[i]);
    }
}

int processorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

} // namespace platform
