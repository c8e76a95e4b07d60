// The fast render's inner loops in the compiler's generic vectors alone, two doubles to a
// register: built on every processor (SSE2 instructions on x86-64, NEON on AArch64), and the
// baseline every machine runs. Table lookups go one lane at a time.
#define KERNEL_SET_NAME "portable"
#include "synth/kernels_impl.h"

namespace synth {

const Kernels& kernelsPortable() {
    return kThisSet;
}

} // namespace synth
