// song_analysis: measures the song as a producer would, from the built song streams. It renders
// both channels with the song's renderer, keeps every rendered note, mixes them again in float
// (mastered, checked bit for bit against MusBuf) and prints: the mix's overs within the part the
// picture plays, also with each instrument left out; the mastered output's loudness, true peak,
// full-scale frames and DC for the picture and the whole song; RMS and peak per section; per bar
// the chords that best match the mix's chroma beside the chord the score names; every held
// clash (a semitone between any pitched instruments, or a unison within one timbre); and the
// picture's targets as a mastering engineer checks them: a mono low end (mono fold-down, the
// kick's low band), the landing (its onset among the strongest, the limiter's hold on it, its
// crash), the closing chord, the last build's rise, the loudness range and level, and the
// spectral tilt. Takes no arguments; writes only to stdout; exits 1 if its mix disagrees with
// MusBuf, 2 if a target is missed, a named chord is not among its bar's three best-matching
// chords (outside the bars known not to be heard yet) or a held clash remains.
#include "bench/audio_measures.h"
#include "driver/timeline.h"
#include "synth/envelope.h"
#include "synth/master.h"
#include "synth/song_score.h"
#include "synth/songdata.h"
#include "synth/synth.h"
#include "synth/wforms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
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

constexpr unsigned kAll = (1u << kInstruments) - 1;

// Adds the events in the renderer's order (instrument by instrument, event by event), so each
// sum rounds exactly as the renderer's does; only the instruments in `mask` play.
std::vector<float> mixChannel(int ch, unsigned mask) {
    std::vector<float> mix(synth::kMusFrames + synth::kStoreSamples, 0.0f);
    for (int i = 0; i < kInstruments; ++i) {
        if ((mask & (1u << i)) == 0) continue;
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

// Returns the number of held clashes printed.
int printClashes() {
    std::printf("\nHeld clashes: two notes a semitone apart in one octave, in any pitched "
                "instruments, or on one pitch\nwithin one timbre (identical records), sounding "
                "together for more than 2 ticks. A note sounds from its\ntick for max(length, "
                "attack + decay) plus half its release.\n");
    int clashes = 0;
    for (int a = 0; a < kInstruments; ++a) {
        // Drums have one pitch each; their overlaps are rhythm, not harmony.
        if (song[a].list.pitchCount < 2) continue;
        for (int b = a; b < kInstruments; ++b) {
            if (song[b].list.pitchCount < 2) continue;
            const bool sameTimbre =
                std::memcmp(song[a].record, song[b].record, synth::kRecordBytes) == 0;
            for (std::size_t i = 0; i < song[a].events.size(); ++i) {
                for (std::size_t j = a == b ? i + 1 : 0; j < song[b].events.size(); ++j) {
                    const Event& x = song[a].events[i];
                    const Event& y = song[b].events[j];
                    const int px = song[a].pitch[x.note], py = song[b].pitch[y.note];
                    if (std::abs(px - py) != 1 && !(px == py && sameTimbre)) continue;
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
    return clashes;
}

// The band of the chords' voices, the pads' C3 to the bell's low partials: the notes C3 to B5,
// three whole octaves, so that every pitch class counts three notes. A band from 100 Hz would
// count Ab, A, Bb and B a fourth time, an octave low, where the kick and the bass smear most.
constexpr double kChordLowHz = 130.0, kChordHighHz = 1000.0;
const char* const kClasses[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

// The chord kinds a bar is matched against, by their intervals over the root.
struct ChordKind {
    const char* suffix;
    int intervals[4];
    int count;
};
constexpr ChordKind kKinds[] = {{"", {0, 4, 7}, 3},
                                {"m", {0, 3, 7}, 3},
                                {"7", {0, 4, 7, 10}, 4},
                                {"m7", {0, 3, 7, 10}, 4},
                                {"maj7", {0, 4, 7, 11}, 4}};
constexpr int kChordCount = 12 * static_cast<int>(std::size(kKinds));

std::string chordName(int chord) {
    return std::string(kClasses[chord % 12]) + kKinds[chord / 12].suffix;
}

// A chord name as the score writes it ("Cm", "Ab/C", "Gm7/C": the root, "m" for minor, "7",
// the bass after "/", which is no part of the chord) as a chord number: kind * 12 + root.
int chordNumber(std::string_view name) {
    constexpr std::string_view kLetters = "C D EF G A B";
    int root = static_cast<int>(kLetters.find(name[0]));
    std::size_t pos = 1;
    if (pos < name.size() && name[pos] == 'b') --root, ++pos;
    if (pos < name.size() && name[pos] == '#') ++root, ++pos;
    const bool minor = pos < name.size() && name[pos] == 'm';
    pos += minor;
    const bool seventh = pos < name.size() && name[pos] == '7';
    const int kind = minor ? (seventh ? 3 : 1) : (seventh ? 2 : 0);
    return kind * 12 + (root + 12) % 12;
}

// Every chord's match with a chroma: the correlation between the chroma's magnitudes (the
// square roots of its energies) and the chord's tones, both less their means. Centring keeps
// the drums' even floor out of the match: without it a flat chroma matches every seventh
// better than every triad, since four of its classes count instead of three.
std::array<double, kChordCount> chordMatches(const std::array<double, 12>& energy) {
    std::array<double, 12> magnitude{};
    double mean = 0;
    for (int c = 0; c < 12; ++c)
        mean += (magnitude[c] = std::sqrt(energy[c])) / 12;
    double spread = 0;
    for (double& m : magnitude)
        spread += (m - mean) * (m - mean);
    std::array<double, kChordCount> match{};
    for (int chord = 0; chord < kChordCount; ++chord) {
        const ChordKind& kind = kKinds[chord / 12];
        double dot = 0;
        for (int k = 0; k < kind.count; ++k)
            dot += magnitude[(chord % 12 + kind.intervals[k]) % 12] - mean;
        // The tones' template less its mean has the norm sqrt(count (12 - count) / 12).
        const double templateNorm = std::sqrt(kind.count * (12.0 - kind.count) / 12.0);
        match[chord] = spread > 0 ? dot / (templateNorm * std::sqrt(spread)) : 0.0;
    }
    return match;
}

// The chroma of both channels of `x` over [from, to) in the chord band.
std::array<double, 12> chroma(const std::vector<float> (&x)[2], long from, long to) {
    std::array<double, 12> energy{};
    for (const auto& channel : x) {
        const auto e = bench::pitchClassEnergy(channel, from, to, kChordLowHz, kChordHighHz);
        for (int c = 0; c < 12; ++c)
            energy[c] += e[c];
    }
    return energy;
}

// Bars whose named chord is not yet heard among the three best matches: their voicing needs notes
// the instruments' lists do not have (a Bb for the Eb bars, a D-less Gm7, a C-less Bb). They are
// shown as known misses and do not fail the run; every other bar must match, and a bar here that
// comes to match fails it until it is taken off the list, so the list only shrinks.
constexpr int kChordsNotYetHeard[] = {19, 23, 27, 31, 35, 39, 45, 47};

bool chordNotYetHeard(int bar) {
    return std::find(std::begin(kChordsNotYetHeard), std::end(kChordsNotYetHeard), bar) !=
           std::end(kChordsNotYetHeard);
}

// Per bar, the three chords that best match the mix's chroma (the mastered output, 130 to
// 1,000 Hz) beside the chord the score names. Returns the number of bars whose named chord is
// not among the three, or that is and still stands in kChordsNotYetHeard.
int printChords(const std::vector<float> (&out)[2]) {
    std::printf("\nChords: the three chords (triads and sevenths) that best match each bar's "
                "chroma of the mix (%.0f-%.0f Hz),\nwith the correlation, beside the chord the "
                "score names, which must be among them.\n",
                kChordLowHz, kChordHighHz);
    const long bar = synth::song::kBarTicks * synth::kTickSamples;
    int misses = 0, b = 0;
    for (std::string_view chart = synth::song::kBarChords; !chart.empty(); ++b) {
        while (!chart.empty() && (chart.front() == ' ' || chart.front() == '|'))
            chart.remove_prefix(1);
        const std::size_t end = std::min(chart.find(' '), chart.size());
        const std::string_view chord = chart.substr(0, end);
        chart.remove_prefix(end);
        if (chord.empty()) break;
        if (chord == "-") continue;
        const auto match = chordMatches(chroma(out, b * bar, (b + 1) * bar));
        int order[kChordCount];
        for (int c = 0; c < kChordCount; ++c)
            order[c] = c;
        std::sort(order, order + kChordCount, [&](int x, int y) { return match[x] > match[y]; });
        const int named = chordNumber(chord);
        const int rank = static_cast<int>(std::find(order, order + kChordCount, named) - order) + 1;
        std::string best;
        for (int k = 0; k < 3; ++k)
            best += chordName(order[k]) + " " + std::to_string(match[order[k]]).substr(0, 4) +
                    (k < 2 ? ", " : "");
        const bool known = chordNotYetHeard(b);
        misses += (rank > 3) != known;
        const char* verdict = rank <= 3 ? (known ? "ok, take it off the not-yet-heard list" : "ok")
                                        : (known ? "missed, not yet heard (known)" : "MISSED");
        std::printf("  bar %2d  %-6s %-30s named chord's rank %2d %s\n", b,
                    std::string(chord).c_str(), best.c_str(), rank, verdict);
        std::printf("         chroma, dB under the strongest:");
        const auto energy = chroma(out, b * bar, (b + 1) * bar);
        const double top = *std::max_element(energy.begin(), energy.end());
        for (int c = 0; c < 12; ++c)
            std::printf(" %s %.0f", kClasses[c], 10 * std::log10(energy[c] / top));
        std::printf("\n");
    }
    return misses;
}

// The converted output of one channel, 1.0 = full scale.
std::vector<float> output(int ch) {
    std::vector<float> out(synth::kMusFrames);
    for (std::size_t i = 0; i < synth::kMusFrames; ++i)
        out[i] = static_cast<float>(synth::MusBuf[2 * i + ch] / 32768.0);
    return out;
}

void printMastered(const char* part, const std::vector<float> (&out)[2], long to) {
    long full = 0;
    double dc[2] = {0, 0}, top = 0;
    for (long i = 0; i < to; ++i) {
        full +=
            std::abs(synth::MusBuf[2 * i]) >= 32767 || std::abs(synth::MusBuf[2 * i + 1]) >= 32767;
        for (int ch = 0; ch < 2; ++ch) {
            dc[ch] += out[ch][i];
            top = std::max(top, std::fabs(double{out[ch][i]}));
        }
    }
    const double tp = std::max(bench::truePeak(out[0], 0, to), bench::truePeak(out[1], 0, to));
    std::printf("%-8s %8ld   %6.1f   %+6.1f   %+6.1f    %6ld   %+.4f %+.4f\n", part, to,
                bench::integratedLoudness(out[0], out[1], 0, to), dB(tp), dB(top), full, dc[0] / to,
                dc[1] / to);
}

// The pitched instruments: pluck, bass, the pads, bell and arpeggios.
constexpr unsigned kPitched = (1u << 7) - 1;

int instrumentNamed(std::string_view name) {
    for (int i = 0; i < kInstruments; ++i)
        if (synth::song::kSongInstruments[i].name == name) return i;
    return -1;
}

int firstBarOf(std::string_view section) {
    for (const synth::song::Section& s : synth::song::kSongSections)
        if (s.name == section) return s.firstBar;
    return -1;
}

long frameOfTick(long tick) {
    return tick * synth::kTickSamples;
}

// x through a low-pass at hz: two second-order Butterworth sections, 24 dB an octave.
std::vector<double> lowPassed(const std::vector<float>& x, long to, double hz) {
    const double w = 2 * M_PI * hz / kRate, alpha = std::sin(w) / std::sqrt(2.0);
    const double a0 = 1 + alpha, c = std::cos(w);
    const double b0 = (1 - c) / 2 / a0, b1 = (1 - c) / a0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    std::vector<double> y(x.begin(), x.begin() + to);
    for (int pass = 0; pass < 2; ++pass) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : y) {
            const double out = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = v, y2 = y1, y1 = out;
            v = out;
        }
    }
    return y;
}

// The correlation of the output's channels below 120 Hz over the 150 ms after each kick.
double kickLowCorrelation(const std::vector<float> (&out)[2]) {
    const std::vector<double> l = lowPassed(out[0], kIntroFrames, 120.0);
    const std::vector<double> r = lowPassed(out[1], kIntroFrames, 120.0);
    double lr = 0, ll = 0, rr = 0;
    for (const Event& e : song[instrumentNamed("kick")].events)
        for (long i = frameOfTick(e.tick);
             i < std::min(frameOfTick(e.tick) + kRate * 15 / 100, kIntroFrames); ++i)
            lr += l[i] * r[i], ll += l[i] * l[i], rr += r[i] * r[i];
    return lr / std::sqrt(ll * rr);
}

// Each tick's onset strength, as spectral flux: over the magnitude spectra of the 2,048 frames
// before the tick and the 2,048 from it (both channels), the sum of each bin's rise in
// log(1 + 100 |X|), falls counting nothing. Returns the rank of `tick` among the picture's
// ticks, 1 the strongest; prints the strongest ten when `show` is set.
int onsetRank(const std::vector<float> (&x)[2], long tick, bool show) {
    constexpr long kWindow = 2048;
    const auto strength = [&](long t) {
        const long at = frameOfTick(t);
        if (at < kWindow || at + kWindow > kIntroFrames) return 0.0;
        double flux = 0;
        for (const auto& channel : x) {
            const auto before = bench::magnitudes(channel, at - kWindow, at);
            const auto after = bench::magnitudes(channel, at, at + kWindow);
            for (std::size_t k = 0; k < before.size(); ++k)
                flux += std::max(0.0, std::log1p(100 * after[k]) - std::log1p(100 * before[k]));
        }
        return flux;
    };
    std::vector<std::pair<double, long>> ticks;
    for (long t = 0; frameOfTick(t) < kIntroFrames; ++t)
        ticks.push_back({strength(t), t});
    std::sort(ticks.rbegin(), ticks.rend());
    if (show) {
        std::printf("\nThe picture's ten strongest onsets (tick: spectral flux):");
        for (int k = 0; k < 10; ++k)
            std::printf(" %ld: %.0f", ticks[k].second, ticks[k].first);
        std::printf("\n");
    }
    const double mine = strength(tick);
    int rank = 1;
    for (const auto& t : ticks)
        rank += t.first > mine;
    return rank;
}

double bandDb(const std::vector<float> (&x)[2], long from, long to, double lowHz, double highHz) {
    return 10 * std::log10(bench::bandEnergy(x[0], from, to, lowHz, highHz) +
                           bench::bandEnergy(x[1], from, to, lowHz, highHz));
}

// The picture's energy in the octave around centreHz, in dB, summed bar by bar.
double octaveDb(const std::vector<float> (&x)[2], double centreHz) {
    const long bar = frameOfTick(synth::song::kBarTicks);
    double sum = 0;
    for (long from = 0; from < kIntroFrames; from += bar)
        for (const auto& channel : x)
            sum += bench::bandEnergy(channel, from, std::min(from + bar, kIntroFrames),
                                     centreHz / std::sqrt(2.0), centreHz * std::sqrt(2.0));
    return 10 * std::log10(sum);
}

struct Target {
    const char* what;
    double value;
    const char* wanted;
    bool met;
};

// The picture's targets, one line each. Returns the number missed.
int printTargets(const std::vector<float> (&out)[2], const std::vector<float>& gain) {
    const long landing = firstBarOf("landing") * synth::song::kBarTicks;
    const long landingFrame = frameOfTick(landing);
    std::vector<float> mono(out[0].size()), beforeLimiter[2] = {out[0], out[1]};
    for (std::size_t i = 0; i < mono.size(); ++i) {
        mono[i] = 0.5f * (out[0][i] + out[1][i]);
        for (auto& channel : beforeLimiter)
            channel[i] = channel[i] / gain[i];
    }
    const double loudness = bench::integratedLoudness(out[0], out[1], 0, kIntroFrames);
    // Folded to mono and played on both sides, as a mono speaker's listener hears it.
    const double monoLoss = loudness - bench::integratedLoudness(mono, mono, 0, kIntroFrames);
    double reduction = 0;
    for (long i = landingFrame; i < frameOfTick(landing + 4); ++i)
        reduction = std::max(reduction, -dB(gain[i]));
    const long half = static_cast<long>(kRate / 2);
    const double crashLift = bandDb(out, landingFrame, landingFrame + half, 8000, 16000) -
                             bandDb(out, landingFrame - half, landingFrame, 8000, 16000);

    const std::vector<float> pitched[2] = {mixChannel(0, kPitched), mixChannel(1, kPitched)};
    const auto last = chroma(pitched, kIntroFrames - kRate / 4, kIntroFrames);
    const int c = 0, eb = 3, g = 7;
    const double ebUnderC = 10 * std::log10(last[eb] / last[c]);
    const double gUnderC = 10 * std::log10(last[g] / last[c]);
    long kicksAfter = 0;
    for (const Event& e : song[instrumentNamed("kick")].events)
        kicksAfter +=
            e.tick >= landing + synth::song::kBarTicks && frameOfTick(e.tick) < kIntroFrames;

    const long buildFrame = frameOfTick(firstBarOf("build") * synth::song::kBarTicks);
    const long buildHalf = frameOfTick(4 * synth::song::kBarTicks);
    const double rise =
        bench::integratedLoudness(out[0], out[1], buildFrame + buildHalf,
                                  buildFrame + 2 * buildHalf) -
        bench::integratedLoudness(out[0], out[1], buildFrame, buildFrame + buildHalf);
    const double range = bench::loudnessRange(out[0], out[1], 0, kIntroFrames);
    const double truePeak = dB(std::max(bench::truePeak(out[0], 0, kIntroFrames),
                                        bench::truePeak(out[1], 0, kIntroFrames)));
    long full = 0;
    double dc[2] = {0, 0};
    for (long i = 0; i < kIntroFrames; ++i) {
        full +=
            std::abs(synth::MusBuf[2 * i]) >= 32767 || std::abs(synth::MusBuf[2 * i + 1]) >= 32767;
        dc[0] += out[0][i], dc[1] += out[1][i];
    }
    const double worstDc = std::max(std::fabs(dc[0]), std::fabs(dc[1])) / kIntroFrames;
    const double tilt = octaveDb(out, 8000) - octaveDb(out, 1000);

    const int rank = onsetRank(out, landing, true);
    const double kickCorrelation = kickLowCorrelation(out);
    const Target targets[] = {
        {"mono fold-down's loss, LU", monoLoss, "<= 0.5", monoLoss <= 0.5},
        {"kick's correlation below 120 Hz", kickCorrelation, ">= 0.9", kickCorrelation >= 0.9},
        {"landing's onset rank among the ticks", double(rank), "<= 10", rank <= 10},
        {"  (its rank before the limiter)", double(onsetRank(beforeLimiter, landing, false)), "",
         true},
        {"limiter's reduction on the landing, dB", reduction, "<= 2", reduction <= 2},
        {"landing's 8-16 kHz over the 0.5 s before, dB", crashLift, ">= 6", crashLift >= 6},
        {"last 250 ms: Eb under C, dB (pitched)", ebUnderC, ">= -6", ebUnderC >= -6},
        {"last 250 ms: G under C, dB (pitched)", gUnderC, ">= -6", gUnderC >= -6},
        {"kicks after the landing's bar", double(kicksAfter), "0", kicksAfter == 0},
        {"bars 36-39 over bars 32-35, LU", rise, ">= 1.5", rise >= 1.5},
        {"loudness range, LU", range, ">= 5", range >= 5},
        {"integrated loudness, LUFS", loudness, "-16 to -13", loudness >= -16 && loudness <= -13},
        {"true peak, dBTP", truePeak, "<= -1", truePeak <= -1},
        {"frames with a full-scale sample", double(full), "0", full == 0},
        {"largest |DC| of a channel", worstDc, "<= 0.002", worstDc <= 0.002},
        {"8 kHz octave over the 1 kHz one, dB", tilt, "<= 3", tilt <= 3},
    };
    std::printf("\nTargets on the picture's mastered output:\n");
    int missed = 0;
    for (const Target& t : targets) {
        std::printf("  %-46s %9.3f   %-11s %s\n", t.what, t.value, t.wanted,
                    t.met ? (*t.wanted ? "ok" : "") : "MISSED");
        missed += !t.met;
    }
    std::printf("  octaves, dB over the 1 kHz one:");
    for (double hz = 62.5; hz < 17000; hz *= 2)
        std::printf(" %g: %+.1f", hz, octaveDb(out, hz) - octaveDb(out, 1000));
    std::printf("\n");
    return missed;
}

} // namespace

int main() {
    if (!synth::reserveMemory()) return std::puts("not enough memory for the song"), 1;
    decodeStreams();
    synth::buildWaveTables();
    for (const int offset : {0, 2})
        synth::genChannelObserved(offset, keepNotes, nullptr);
    synth::masterMixes(synth::MusBuf, synth::kMusFrames);
    std::vector<float> mix[2] = {mixChannel(0, kAll), mixChannel(1, kAll)};
    std::vector<std::int16_t> mastered(2 * synth::kMusFrames);
    std::vector<float> gain(synth::kMusFrames);
    synth::masterSong(mix[0].data(), mix[1].data(), synth::kMusFrames, mastered.data(),
                      gain.data());
    for (std::size_t i = 0; i < 2 * synth::kMusFrames; ++i)
        if (mastered[i] != synth::MusBuf[i]) {
            std::printf("the mix differs from MusBuf at frame %zu\n", i / 2);
            return 1;
        }

    const long bar = 16 * synth::kTickSamples;
    std::printf("Song analysis: tick %u samples (%.2f ms), bar 16 ticks; the picture ends at "
                "%.3f s = tick %.1f (%ld frames).\nA frame is clipped when either channel's mix "
                "is beyond full scale (|x| > 1) before mastering.\n\n",
                synth::kTickSamples, 1000.0 * kTick / kRate, double(kIntroFrames) / kRate,
                double(kIntroFrames) / kTick, kIntroFrames);
    std::printf("While the picture plays: %ld clipped frames, peak %+.1f dBFS\n",
                clippedFrames(mix, 0, kIntroFrames), dB(peak(mix, 0, kIntroFrames)));
    std::printf("Clipped frames with one instrument left out:");
    for (int skip = 0; skip < kInstruments; ++skip) {
        const unsigned mask = kAll & ~(1u << skip);
        std::vector<float> without[2] = {mixChannel(0, mask), mixChannel(1, mask)};
        std::printf("%s %s %ld", skip % 6 == 0 ? "\n " : ",", nameOf(skip),
                    clippedFrames(without, 0, kIntroFrames));
    }

    const std::vector<float> out[2] = {output(0), output(1)};
    std::printf("\n\nMastered output (MusBuf): integrated loudness, true peak (4x oversampled), "
                "sample peak, frames\nwith a sample at full scale, mean per channel.\n"
                "part       frames     LUFS     dBTP     dBFS   full-scale   DC L    DC R\n");
    printMastered("picture", out, kIntroFrames);
    printMastered("whole", out, static_cast<long>(synth::kMusFrames));

    std::printf("\nsection     bars    RMS dBFS  mix peak dBFS  mix clipped frames\n");
    const auto& sections = synth::song::kSongSections;
    for (std::size_t s = 0; s < std::size(sections); ++s) {
        const long from = sections[s].firstBar * bar;
        const long to = s + 1 < std::size(sections) ? sections[s + 1].firstBar * bar
                                                    : static_cast<long>(synth::kMusFrames);
        const int lastBar = s + 1 < std::size(sections) ? sections[s + 1].firstBar - 1 : 64;
        std::printf("%-11s %2d-%-2d   %6.1f     %+6.1f          %6ld\n",
                    std::string(sections[s].name).c_str(), sections[s].firstBar, lastBar,
                    dB(rms(from, to)), dB(peak(mix, from, to)), clippedFrames(mix, from, to));
    }

    const long last = kIntroFrames - 1;
    std::printf("\nLast 100 ms before the picture ends: RMS %.1f dBFS; its last frame L %+.3f "
                "R %+.3f\n",
                dB(rms(kIntroFrames - kRate / 10, kIntroFrames)),
                synth::MusBuf[2 * last] / synth::finalamp,
                synth::MusBuf[2 * last + 1] / synth::finalamp);
    const int misses = printChords(out);
    const int clashes = printClashes();
    const int missed = printTargets(out, gain);
    return misses + clashes + missed == 0 ? 0 : 2;
}
