// song_analysis: measures the song as a producer would, from the built song streams. It renders
// both channels with the song's renderer, keeps every rendered note, mixes them again in float
// (checked bit for bit against MusBuf) and prints: clipped frames and peak within the part the
// picture plays, the same with each instrument left out, RMS and peak per section of the score,
// the last 100 ms before the picture ends, and every held semitone or unison clash within one
// timbre. Takes no arguments; writes only to stdout; exits 1 if its mix disagrees with MusBuf.
#include "driver/timeline.h"
#include "synth/envelope.h"
#include "synth/song_score.h"
#include "synth/songdata.h"
#include "synth/synth.h"
#include "synth/wforms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kInstruments = static_cast<int>(std::size(synth::song::kSongInstruments));
// The score's names are string literals, so their views end in a zero.
const char* nameOf(int instrument) {
    return synth::song::kSongInstruments[instrument].name.data();
}
// Frames that start before the picture ends.
constexpr long kIntroFrames =
    (static_cast<long>(driver::kTimelineEndUnits) * driver::kTimelineUnitMs * kRate + 999) / 1000;
constexpr double kTick = synth::kTickSamples;

struct Event {
    long tick;
    int note;
};

struct Instrument {
    unsigned char record[synth::kRecordBytes];
    synth::Instrument fields;
    synth::NoteList list;
    std::vector<int> pitch; // per rendered note
    std::vector<Event> events;
    std::vector<float> notes[2]; // per channel: every rendered note, back to back
    std::vector<std::uint32_t> slots[2];
};

std::vector<Instrument> song(kInstruments);

// The streams as the renderer walks them: records, note lists, then each instrument's events.
void decodeStreams() {
    std::size_t inst = 0, pos = 0, samp = 0;
    for (Instrument& ins : song) {
        std::memcpy(ins.record, synth::instdata.data() + inst, synth::kRecordBytes);
        inst = synth::readInstrument(synth::instdata.data(), inst, ins.fields, ins.list);
        for (int p = 0; p < ins.list.pitchCount; ++p)
            ins.pitch.insert(ins.pitch.end(), ins.list.pitches[p].noteCount,
                             ins.list.pitches[p].noteNumber);
        long tick = 0;
        do {
            std::uint32_t delta = 0;
            pos = synth::readDelta(synth::notepos.data(), pos, delta);
            tick += delta;
            ins.events.push_back({tick, synth::notesamp[samp++]});
        } while (!synth::isEndByte(synth::notesamp[samp]));
        ++samp;
    }
}

bool keepNotes(const synth::RenderedNotes& notes, void*) {
    Instrument& ins = song[notes.instrument];
    const int ch = notes.offset / 2;
    ins.notes[ch].assign(notes.store, notes.store + notes.slots[notes.count]);
    ins.slots[ch].assign(notes.slots, notes.slots + notes.count + 1);
    return true;
}

// Adds the events in the renderer's order (instrument by instrument, event by event), so each
// sum rounds exactly as the renderer's does; `skip` leaves one instrument out.
std::vector<float> mixChannel(int ch, int skip) {
    std::vector<float> mix(synth::kMusFrames + synth::kStoreSamples, 0.0f);
    for (int i = 0; i < kInstruments; ++i) {
        if (i == skip) continue;
        const Instrument& ins = song[i];
        for (const Event& e : ins.events) {
            const float* note = ins.notes[ch].data() + ins.slots[ch][e.note];
            const std::size_t length = ins.slots[ch][e.note + 1] - ins.slots[ch][e.note];
            float* out = mix.data() + e.tick * synth::kTickSamples;
            for (std::size_t k = 0; k < length; ++k)
                out[k] = out[k] + note[k];
        }
    }
    return mix;
}

double dB(double x) {
    return 20.0 * std::log10(std::max(x, 1e-12));
}

// A frame is clipped when either channel's mix lies beyond full scale, |x| > 1, where the
// conversion flattens it.
long clippedFrames(const std::vector<float> (&mix)[2], long from, long to) {
    long clipped = 0;
    for (long i = from; i < to; ++i)
        clipped += std::fabs(mix[0][i]) > 1.0f || std::fabs(mix[1][i]) > 1.0f;
    return clipped;
}

double peak(const std::vector<float> (&mix)[2], long from, long to) {
    double top = 0.0;
    for (long i = from; i < to; ++i)
        top = std::max({top, std::fabs(double{mix[0][i]}), std::fabs(double{mix[1][i]})});
    return top;
}

// RMS of what is heard: the converted 16-bit output of both channels, 1.0 = full scale.
double rms(long from, long to) {
    double sum = 0.0;
    for (long i = 2 * from; i < 2 * to; ++i)
        sum += static_cast<double>(synth::MusBuf[i]) * synth::MusBuf[i];
    return std::sqrt(sum / static_cast<double>(2 * (to - from))) / synth::finalamp;
}

std::string pitchName(int pitch) {
    static const char* kLetters[] = {"C",  "C#", "D",  "Eb", "E",  "F",
                                     "F#", "G",  "Ab", "A",  "Bb", "B"};
    return kLetters[pitch % 12] + std::to_string(pitch / 12 - 1);
}

// How long a note sounds, in ticks: its held part (the length, or attack and decay if longer)
// and the first half of its release, after which it has fallen below half its sustain level.
double soundingTicks(const synth::Instrument& ins, int lengthTicks) {
    const double release = std::lrint(std::exp2(ins.release) * synth::finalamp);
    const double held = static_cast<double>(synth::envelopeSpan(ins, lengthTicks)) - release -
                        synth::finalamp; // the span ends with the release and a tail of time 1
    return (held + release / 2) / synth::kTickInternalSamples;
}

void printClashes() {
    std::printf("\nHeld clashes within one timbre (instruments with identical records): two notes "
                "0 or 1 semitone apart\nsounding together for more than 2 ticks. A note sounds "
                "from its tick for max(length, attack + decay)\nplus half its release.\n");
    int clashes = 0;
    for (int a = 0; a < kInstruments; ++a) {
        // Drums have one pitch each; their overlaps are rhythm, not harmony.
        if (song[a].list.pitchCount < 2) continue;
        for (int b = a; b < kInstruments; ++b) {
            if (std::memcmp(song[a].record, song[b].record, synth::kRecordBytes) != 0) continue;
            for (std::size_t i = 0; i < song[a].events.size(); ++i) {
                for (std::size_t j = a == b ? i + 1 : 0; j < song[b].events.size(); ++j) {
                    const Event& x = song[a].events[i];
                    const Event& y = song[b].events[j];
                    const int px = song[a].pitch[x.note], py = song[b].pitch[y.note];
                    if (std::abs(px - py) > 1) continue;
                    const double start = static_cast<double>(std::max(x.tick, y.tick));
                    const double end = std::min(
                        x.tick + soundingTicks(song[a].fields, song[a].list.lengthTicks[x.note]),
                        y.tick + soundingTicks(song[b].fields, song[b].list.lengthTicks[y.note]));
                    if (end - start <= 2.0) continue;
                    ++clashes;
                    std::printf("  bar %2ld: %-7s %-3s at %4ld (%2d) and %-7s %-3s at %4ld (%2d): "
                                "%4.1f ticks\n",
                                static_cast<long>(start) / synth::song::kBarTicks, nameOf(a),
                                pitchName(px).c_str(), x.tick, song[a].list.lengthTicks[x.note],
                                nameOf(b), pitchName(py).c_str(), y.tick,
                                song[b].list.lengthTicks[y.note], end - start);
                }
            }
        }
    }
    std::printf("  %d held clashes\n", clashes);
}

} // namespace

int main() {
    decodeStreams();
    synth::buildWaveTables();
    for (const int offset : {0, 2})
        synth::genChannelObserved(offset, keepNotes, nullptr);
    std::vector<float> mix[2] = {mixChannel(0, -1), mixChannel(1, -1)};
    for (int ch = 0; ch < 2; ++ch)
        for (std::size_t i = 0; i < synth::kMusFrames; ++i)
            if (synth::finalSample(mix[ch][i]) != synth::MusBuf[2 * i + ch]) {
                std::printf("the mix differs from MusBuf at frame %zu\n", i);
                return 1;
            }

    const long bar = 16 * synth::kTickSamples;
    std::printf("Song analysis: tick %u samples (%.2f ms), bar 16 ticks; the picture ends at "
                "%.3f s = tick %.1f (%ld frames).\nA frame is clipped when either channel's mix "
                "is beyond full scale (|x| > 1) before conversion.\n\n",
                synth::kTickSamples, 1000.0 * kTick / kRate, double(kIntroFrames) / kRate,
                double(kIntroFrames) / kTick, kIntroFrames);
    std::printf("While the picture plays: %ld clipped frames, peak %+.1f dBFS\n",
                clippedFrames(mix, 0, kIntroFrames), dB(peak(mix, 0, kIntroFrames)));
    std::printf("Clipped frames with one instrument left out:");
    for (int skip = 0; skip < kInstruments; ++skip) {
        std::vector<float> without[2] = {mixChannel(0, skip), mixChannel(1, skip)};
        std::printf("%s %s %ld", skip % 6 == 0 ? "\n " : ",", nameOf(skip),
                    clippedFrames(without, 0, kIntroFrames));
    }

    std::printf("\n\nsection     bars    RMS dBFS  peak dBFS  clipped frames\n");
    const auto& sections = synth::song::kSongSections;
    for (std::size_t s = 0; s < std::size(sections); ++s) {
        const long from = sections[s].firstBar * bar;
        const long to = s + 1 < std::size(sections) ? sections[s + 1].firstBar * bar
                                                    : static_cast<long>(synth::kMusFrames);
        const int lastBar = s + 1 < std::size(sections) ? sections[s + 1].firstBar - 1 : 64;
        std::printf("%-11s %2d-%-2d   %6.1f   %+6.1f     %6ld\n",
                    std::string(sections[s].name).c_str(), sections[s].firstBar, lastBar,
                    dB(rms(from, to)), dB(peak(mix, from, to)), clippedFrames(mix, from, to));
    }

    const long last = kIntroFrames - 1;
    std::printf("\nLast 100 ms before the picture ends: RMS %.1f dBFS; its last frame L %+.3f "
                "R %+.3f\n",
                dB(rms(kIntroFrames - kRate / 10, kIntroFrames)),
                synth::MusBuf[2 * last] / synth::finalamp,
                synth::MusBuf[2 * last + 1] / synth::finalamp);
    printClashes();
    return 0;
}
