// The capture tool's audio modes: the whole song as one 16-bit stereo WAV, and every rendered
// note of every instrument, as stored, as mono float WAVs for auditioning. Each output is
// claimed before any rendering, so an unwritable path fails at once; the notes go into a folder
// of their own renamed onto the target when all are written.
#include "capture/capture.h"
#include "capture/interrupt.h"
#include "capture/wav.h"
#include "driver/startup.h"
#include "host/output.h"
#include "synth/synth.h"
#include "synth/wforms.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace capture {
namespace {

constexpr int kSampleRate = 44100;

struct NotesOutput {
    std::filesystem::path channelDir;
    std::string error;
};

std::filesystem::path notePath(const std::filesystem::path& dir, int instrument, int note) {
    char name[32];
    std::snprintf(name, sizeof name, "i%02d_n%02d.wav", instrument, note);
    return dir / name;
}

bool writeInstrumentNotes(const synth::RenderedNotes& notes, void* context) {
    NotesOutput& out = *static_cast<NotesOutput*>(context);
    for (int s = 0; s < notes.count && interruptSignal() == 0; ++s) {
        const std::size_t length = notes.slots[s + 1] - notes.slots[s];
        WavFile wav;
        if (!wav.open(notePath(out.channelDir, notes.instrument, s).string(),
                      {WavSamples::Float32, 1, kSampleRate}, length) ||
            !wav.write(notes.store + notes.slots[s], length) || !wav.commit()) {
            out.error = wav.error();
            return false;
        }
    }
    return interruptSignal() == 0;
}

} // namespace

int writeSongWav(const std::string& path) {
    driver::reserveSongMemory();
    WavFile wav;
    if (!wav.open(path, {WavSamples::Pcm16, 2, kSampleRate}, synth::kMusFrames))
        return fail(wav.error());
    synth::genMus();
    if (interruptSignal() != 0) return interrupted(path);
    if (!wav.write(synth::MusBuf, 2 * synth::kMusFrames) || !wav.commit()) return fail(wav.error());
    return 0;
}

int writeRenderedNotes(const std::string& dir) {
    driver::reserveSongMemory();
    host::OutputFile folder;
    if (const std::string problem = folder.claimFolder(dir); !problem.empty()) return fail(problem);
    synth::buildWaveTables();
    for (const int offset : {0, 2}) {
        NotesOutput out{std::filesystem::path(folder.partial()) / (offset == 0 ? "left" : "right"),
                        {}};
        std::error_code ec;
        std::filesystem::create_directory(out.channelDir, ec);
        if (ec) return fail(host::cannotWrite(dir, ec.message()));
        if (!synth::genChannelObserved(offset, writeInstrumentNotes, &out))
            return out.error.empty() ? interrupted(dir)
                                     : fail(out.error + "; " + host::shown(dir) + " not written");
    }
    const std::string error = folder.commit();
    return error.empty() ? 0 : fail(error);
}

} // namespace capture
