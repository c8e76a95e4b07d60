// The song render's second thread in the browser build, which has no threads: the page would
// need cross-origin isolation to share memory with workers, so both tasks run on the calling
// thread, task(beside) first, as the contract allows when no thread can be started.
#include "platform/thread.h"

namespace platform {

void runBeside(void (*task)(int), int beside, int here) {
    task(beside);
    task(here);
}

} // namespace platform
