// Helpers the synthesizer's tests share: one of the song's instruments by its place in the
// stream, and every kernel set this machine runs.
#pragma once

#include "synth/kernels.h"
#include "synth/songdata.h"
#include "synth/songformat.h"

#include <vector>

namespace synth {

inline Instrument songInstrument(int index) {
    Instrument ins{};
    NoteList notes;
    std::size_t pos = 0;
    for (int i = 0; i <= index; ++i)
        pos = readInstrument(instdata.data(), pos, ins, notes);
    return ins;
}

inline std::vector<const Kernels*> kernelSets() {
    const Kernels* sets[8];
    return {sets, sets + runnableKernels(sets, 8)};
}

} // namespace synth
