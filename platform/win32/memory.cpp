// The song render's large buffers on Windows: committed with VirtualAlloc, which gives zero pages
// and needs no C run-time, so the small build uses it as it is. Handed back pages are reset: the
// system may drop them instead of writing them out, and nothing is copied.
#include "platform/memory.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

void* reserveLarge(std::size_t bytes) {
    return VirtualAlloc(nullptr, bytes ? bytes : 1, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void handBack(void* start, std::size_t bytes) {
    constexpr std::size_t kPage = 4096;
    const std::size_t first = reinterpret_cast<std::size_t>(start);
    const std::size_t from = (first + kPage - 1) / kPage * kPage;
    const std::size_t to = (first + bytes) / kPage * kPage;
    if (to > from)
        VirtualAlloc(reinterpret_cast<void*>(from), to - from, MEM_RESET, PAGE_READWRITE);
}

} // namespace platform
