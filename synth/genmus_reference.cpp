// genMus in the small Windows build: the reference render itself, the left channel on a second
// thread, which needs none of the fast render's kernels, thread pool or tables.
#include "synth/synth.h"

namespace synth {

void genMus() {
    genMusReference();
}

} // namespace synth
