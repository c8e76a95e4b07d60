// The fast render's inner loops for AVX-512 (F, DQ, VL): eight doubles to a register, one gather
// per eight layers. Built with its own target flags (CMakeLists.txt); called only after the
// processor and the system were found to run them (kernels.cpp).
#define KERNEL_SET_NAME "avx512"
#include "synth/kernels_impl.h"

namespace synth {

const Kernels& kernelsAvx512() {
    return kThisSet;
}

} // namespace synth
