// Choosing the inner loops at run time: the portable set always; on x86-64 (TARVAXEN_X86_KERNELS,
// set by the build) also AVX2 and AVX-512 where the processor has them and the system saves
// their registers (the compiler's check covers both).
#include "synth/kernels.h"

namespace synth {

int runnableKernels(const Kernels* sets[], int capacity) {
    int count = 0;
    const auto offer = [&](const Kernels& set) {
        if (count < capacity) sets[count++] = &set;
    };
    offer(kernelsPortable());
#if defined(TARVAXEN_X86_KERNELS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) offer(kernelsAvx2());
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512vl"))
        offer(kernelsAvx512());
#endif
    return count;
}

const Kernels& bestKernels() {
    static const Kernels& best = []() -> const Kernels& {
        const Kernels* sets[3];
        return *sets[runnableKernels(sets, 3) - 1];
    }();
    return best;
}

} // namespace synth
