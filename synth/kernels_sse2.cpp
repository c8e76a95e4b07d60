// The fast render's inner loops for the x86-64 baseline: SSE2, table lookups one lane at a time.
// Built with its own target flags (CMakeLists.txt); called only after the processor and the
// system were found to run them (kernels.cpp).
#define KERNEL_SET_NAME "sse2"
#include "synth/kernels_impl.h"

namespace synth {

const Kernels& kernelsSse2() {
    return kThisSet;
}

} // namespace synth
