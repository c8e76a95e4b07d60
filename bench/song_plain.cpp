// The straightforward render as a whole process, for bench/song_process.sh to set the capture
// tool's `--audio` against: the reference render (the plain statement of the song's rules), both
// channels one after the other on one thread, written as the same 16-bit stereo WAV.
// Usage: song_plain OUT.wav. Exit 0 written, 1 not.
#include "capture/wav.h"
#include "synth/synth.h"
#include "synth/wforms.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return std::puts("usage: song_plain OUT.wav"), 1;
    if (!synth::reserveReferenceMemory()) return std::puts("not enough memory for the song"), 1;
    capture::WavFile wav;
    if (!wav.open(argv[1], {capture::WavSamples::Pcm16, 2, 44100}, synth::kMusFrames))
        return std::puts(wav.error().c_str()), 1;
    synth::buildWaveTables();
    for (int offset : {0, 2})
        synth::renderChannel(synth::vars[offset / 2], offset, synth::songStreams());
    synth::masterMixes(synth::MusBuf, synth::kMusFrames);
    if (!wav.write(synth::MusBuf, 2 * synth::kMusFrames) || !wav.commit())
        return std::puts(wav.error().c_str()), 1;
    return 0;
}
