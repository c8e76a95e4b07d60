// The song render's large buffers in the browser: the WebAssembly heap, whose memory only grows;
// nothing can be handed back, so handBack leaves the contents as they are.
#include "platform/memory.h"

#include <cstdlib>

namespace platform {

void* reserveLarge(std::size_t bytes) {
    return std::calloc(bytes ? bytes : 1, 1);
}

void handBack(void*, std::size_t) {}

} // namespace platform
