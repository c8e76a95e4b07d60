// genMus in the small Windows build: the reference render itself, the left channel on a second
// thread, which needs none of the fast render's kernels, thread pool or tables.
#include "synth/synth.h"

namespace synth {

bool reserveMemory() {
    return reserveReferenceMemory();
}

std::size_t memoryBytes() {
    return referenceMemoryBytes();
}

void genMus() {
    genMusReference();
}

} // namespace synth
