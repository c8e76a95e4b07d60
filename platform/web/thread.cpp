// The song render's threads in the browser build, which has none: the page would need
// cross-origin isolation to share memory with workers, so everything runs on the calling thread,
// as the contracts allow when no thread can be started.
#include "platform/thread.h"

namespace platform {

void runBeside(void (*task)(int), int beside, int here) {
    task(beside);
    task(here);
}

void runWorkers(void (*task)(void* context, int worker), void* context, int) {
    task(context, 0);
}

int processorCount() {
    return 1;
}

} // namespace platform
