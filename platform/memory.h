// The song render's large buffers: whole pages straight from the system, zero when first given,
// made once and kept for the process. Between uses a range may be handed back, so that the memory
// the render needs at once stays small; the range stays usable and only its contents are lost.
// Where the system offers transparent huge pages (Linux) the buffers ask for them, so that first
// touching tens of megabytes costs a few hundred faults instead of tens of thousands. Callable
// from any thread; allocates nothing but what it is asked for.
#pragma once

#include <cstddef>

namespace platform {

// `bytes` of zero memory aligned to at least 64 bytes, or null when the system refuses them.
void* reserveLarge(std::size_t bytes);

// Hands the pages wholly inside [start, start + bytes) back to the system. The range stays
// readable and writable; its contents are unspecified until written again.
void handBack(void* start, std::size_t bytes);

} // namespace platform
