// The song render's second thread on Windows, started with CreateThread: no C run-time is
// needed to start it, so the small build uses it as it is. A new thread starts with the
// system's floating-point state, not the process start's, so it is reset first (fpu.h).
#include "platform/thread.h"

#include "fpu.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {
namespace {

struct Task {
    void (*run)(int);
    int argument;
};

DWORD WINAPI threadMain(void* task) {
    resetFloatingPoint();
    const Task& t = *static_cast<const Task*>(task);
    t.run(t.argument);
    return 0;
}

} // namespace

void runBeside(void (*task)(int), int beside, int here) {
    Task besideTask{task, beside};
    const HANDLE thread = CreateThread(nullptr, 0, threadMain, &besideTask, 0, nullptr);
    if (!thread) task(beside);
    task(here);
    if (!thread) return;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

} // namespace platform
