// The fast render's inner loops for AVX2: table lookups by gather instructions, four doubles to a
// register. Built with its own target flags (CMakeLists.txt); called only after the processor and
// the system were found to run them (kernels.cpp).
#define KERNEL_SET_NAME "avx2"
#include "synth/kernels_impl.h"

namespace synth {

const Kernels& kernelsAvx2() {
    return kThisSet;
}

} // namespace synth
