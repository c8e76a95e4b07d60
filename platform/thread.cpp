// The song render's second thread as a standard library thread, for every platform but Windows.
#include "platform/thread.h"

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

} // namespace platform
