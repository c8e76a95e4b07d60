// The song render's threads as standard library threads, for every platform but Windows and the
// browser.
#include "platform/thread.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace platform {

void runBeside(void (*task)(int), int beside, int here) {
    std::thread thread;
    try {
        thread = std::thread(task, beside);
    } catch (const std::system_error&) {
        task(beside);
    }
    task(here);
    if (thread.joinable()) thread.join();
}

void runWorkers(void (*task)(void* context, int worker), void* context, int workers) {
    std::thread pool[kMaxWorkers];
    const int wanted = std::min(workers, kMaxWorkers);
    int started = 1;
    try {
        for (; started < wanted; ++started)
            pool[started] = std::thread(task, context, started);
    } catch (const std::system_error&) {
        // No thread to spare: the ones there are take the missing ones' share.
    }
    task(context, 0);
    for (int w = 1; w < started; ++w)
        pool[w].join();
}

int processorCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace platform
