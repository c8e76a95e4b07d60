// The song render's large buffers on Linux and other POSIX systems: anonymous mappings aligned to
// the 2 MiB of a huge page and advised to use huge pages where the system has the advice (Linux
// answers it when transparent huge pages are set to "madvise" or "always"); handed back pages are
// dropped and read as zero again.
#include "platform/memory.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;

std::uintptr_t roundUp(std::uintptr_t x, std::size_t to) {
    return (x + to - 1) / to * to;
}

} // namespace

void* reserveLarge(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    // Mapped one huge page longer, then trimmed to a start on a huge page boundary.
    const std::size_t length = roundUp(bytes, kPage);
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = roundUp(first, kHugePage);
    if (start > first) munmap(mapped, start - first);
    const std::uintptr_t end = first + length + kHugePage;
    if (end > start + length) munmap(reinterpret_cast<void*>(start + length), end - start - length);
#if defined(MADV_HUGEPAGE)
    madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE); // advice: failure is harmless
#endif
    return reinterpret_cast<void*>(start);
}

void handBack(void* start, std::size_t bytes) {
    const std::uintptr_t from = roundUp(reinterpret_cast<std::uintptr_t>(start), kPage);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(start) + bytes) / kPage * kPage;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

} // namespace platform
