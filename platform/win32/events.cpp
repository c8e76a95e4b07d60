// Clock and input on Windows: the system millisecond counter, a look at the thread's pending
// messages that removes none, and Esc as the asynchronous key state reports it (down now, or
// pressed since the last query). Main thread only.
#include "backend.h"
#include "platform/platform.h"

#include <mmsystem.h>

namespace platform {

std::uint32_t milliseconds() {
    return timeGetTime();
}

void peekEvents() {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

bool escapePressed() {
    return GetAsyncKeyState(VK_ESCAPE) != 0;
}

} // namespace platform
