// The fast song render; see fastsong.h. A plan read from the streams first fixes where every
// rendered note goes in its channel's store, so pitches (both channels of one at a time) can be
// rendered in any order on any thread; the mix then reads the streams again and adds each event in
// stream order, which keeps every output sample's sum in the reference's order. One render at a
// time. Progress is counted in work done: the notes' tasks by their estimated cost, then the mix's
// blocks.
#include "synth/fastsong.h"

#include "platform/memory.h"
#include "platform/thread.h"
#include "synth/envelope.h"
#include "synth/fastpitch.h"
#include "synth/oscillator.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace synth {
namespace {

constexpr int kMaxInstruments = kFastMaxInstruments;
constexpr int kMaxWorkers = platform::kMaxWorkers;
constexpr std::size_t kStoreCapacity = kFastStoreSamples;
constexpr std::size_t kMixBlockFrames = 16384;
// The rendered notes' share of a render's time, the rest being the mix and the conversion (about
// so for one channel in the WebAssembly build, whose page shows the progress; it shapes only the
// bar).
constexpr double kNotesShare = 0.9;

struct InstrumentPlan {
    Instrument instrument;
    NoteList notes;
    double steps[kMaxRenderedNotes]; // each pitch's phase step
    std::size_t storeStart;          // its first rendered note in the channel's store
    std::uint32_t slots[kMaxRenderedNotes + 1];
    StreamPositions events; // where its events start in the streams
};

struct SongPlan {
    int instrumentCount;
    InstrumentPlan instruments[kMaxInstruments];
};

struct PitchTask {
    int instrument, pitch;
    double cost;
};

struct FastState {
    SongPlan plan;
    PitchTask tasks[kMaxInstruments * kMaxRenderedNotes];
    float store[2][kStoreCapacity];
    PitchScratch scratch[kMaxWorkers];
};

FastState* fastState;

void planNotes(InstrumentPlan& ip, std::size_t storeStart) {
    double f = basefreq;
    for (int p = 0; p < ip.notes.pitchCount; ++p) {
        f = raisePitch(f, ip.notes.pitches[p].stepByte);
        ip.steps[p] = f;
    }
    ip.storeStart = storeStart;
    ip.slots[0] = 0;
    for (int r = 0; r < ip.notes.renderedNoteCount; ++r)
        ip.slots[r + 1] = static_cast<std::uint32_t>(
            ip.slots[r] + decimatedLength(ip.instrument, ip.notes.lengthTicks[r]));
}

// False when the song needs more instruments or store than the fast render holds.
bool planSong(const SongStreams& song, SongPlan& plan) {
    std::size_t inst = 0, store = 0;
    StreamPositions events{0, 0, 0};
    plan.instrumentCount = 0;
    do {
        if (plan.instrumentCount == kMaxInstruments) return false;
        InstrumentPlan& ip = plan.instruments[plan.instrumentCount++];
        inst = readInstrument(song.instdata, inst, ip.instrument, ip.notes);
        planNotes(ip, store);
        store += ip.slots[ip.notes.renderedNoteCount];
        if (store > kStoreCapacity) return false;
        ip.events = events;
        walkEvents(song, events, ip.notes.renderedNoteCount, ip.slots,
                   [](std::size_t, int, std::size_t) {});
    } while (!isEndByte(song.instdata[inst]));
    return true;
}

// Lists the tasks longest first, so the last tasks to start are short and the threads finish
// together; each goes in its place as it is listed (a few hundred of them, a small loop).
int listTasks(const SongPlan& plan) {
    PitchTask* tasks = fastState->tasks;
    int count = 0;
    for (int k = 0; k < plan.instrumentCount; ++k) {
        const InstrumentPlan& ip = plan.instruments[k];
        for (int p = 0; p < ip.notes.pitchCount; ++p) {
            const PitchTask task{k, p, pitchCost(ip.instrument, ip.notes, p)};
            int i = count++;
            for (; i > 0 && tasks[i - 1].cost < task.cost; --i)
                tasks[i] = tasks[i - 1];
            tasks[i] = task;
        }
    }
    return count;
}

// Hands out task numbers 0 .. count - 1 from both ends: the calling thread takes the front
// (the longest tasks, tasks being sorted), helpers the back. A helper the system stops for a
// while then holds up only a short task, while the caller, which waits for everything anyway,
// works on.
class TaskEnds {
  public:
    explicit TaskEnds(int count) : ends_(pack(0, static_cast<std::uint32_t>(count))) {}

    // The next task, or -1 when none is left.
    int claim(bool front) {
        std::uint64_t e = ends_.load();
        for (;;) {
            const std::uint32_t first = static_cast<std::uint32_t>(e), end = e >> 32;
            if (first >= end) return -1;
            const std::uint64_t next = front ? pack(first + 1, end) : pack(first, end - 1);
            if (ends_.compare_exchange_weak(e, next))
                return static_cast<int>(front ? first : end - 1);
        }
    }

  private:
    static std::uint64_t pack(std::uint32_t first, std::uint32_t end) {
        return static_cast<std::uint64_t>(end) << 32 | first;
    }
    std::atomic<std::uint64_t> ends_;
};

template <class Task> struct ParallelRun {
    TaskEnds tasks;
    const Task& task;

    static void work(void* context, int worker) {
        ParallelRun& run = *static_cast<ParallelRun*>(context);
        for (int i = run.tasks.claim(worker == 0); i >= 0; i = run.tasks.claim(worker == 0))
            run.task(i, worker);
    }
};

// Runs task(i, worker) for every i < count on `threads` threads, the calling one (worker 0)
// among them. Tasks are claimed, not dealt, so threads the system cannot start leave their share
// to the others, down to the calling thread alone.
template <class Task> void runParallel(int threads, int count, const Task& task) {
    ParallelRun<Task> run{TaskEnds(count), task};
    platform::runWorkers(ParallelRun<Task>::work, &run, std::min(threads, count));
}

// One stage of a render as the stretch [from, to] of its progress: units of work done of `total`,
// counted on every thread, told from the calling one (worker 0) only.
class StageProgress {
  public:
    StageProgress(const RenderOptions& options, double from, double to, std::uint64_t total)
        : options_(options), from_(from), to_(to), total_(std::max<std::uint64_t>(total, 1)) {}

    void add(std::uint64_t units, int worker) {
        const std::uint64_t done = done_.fetch_add(units) + units;
        if (worker != 0 || options_.progress == nullptr) return;
        const double share = static_cast<double>(done) / static_cast<double>(total_);
        options_.progress(from_ + (to_ - from_) * share, options_.progressContext);
    }

  private:
    const RenderOptions& options_;
    double from_, to_;
    std::uint64_t total_;
    std::atomic<std::uint64_t> done_{0};
};

std::uint64_t workOf(const PitchTask& t) {
    return static_cast<std::uint64_t>(t.cost) + 1;
}

void renderTask(const PitchTask& t, unsigned channelSet, const Kernels& kernels,
                PitchScratch& scratch) {
    const InstrumentPlan& ip = fastState->plan.instruments[t.instrument];
    PitchJob job{&ip.instrument, &ip.notes, t.pitch, ip.steps[t.pitch], 0, {}, {}, ip.slots};
    for (int c = 0; c < 2; ++c) {
        if ((channelSet & (1u << c)) == 0) continue;
        const std::uint32_t offset = 2u * static_cast<std::uint32_t>(c);
        job.seed[job.channels] =
            offset * kChannelSeedStep + static_cast<std::uint32_t>(ip.instrument.seed);
        job.store[job.channels++] = fastState->store[c] + ip.storeStart;
    }
    renderPitchJob(job, kernels, scratch);
}

// Adds, in stream order, every event's part that falls in frames [first, first + n) into mix.
void mixRange(const SongStreams& song, const Kernels& kernels, const float* store,
              std::size_t first, std::size_t n, float* mix) {
    std::fill_n(mix, n, 0.0f);
    for (int k = 0; k < fastState->plan.instrumentCount; ++k) {
        const InstrumentPlan& ip = fastState->plan.instruments[k];
        StreamPositions at = ip.events;
        walkEvents(song, at, ip.notes.renderedNoteCount, ip.slots,
                   [&](std::size_t p, int s, std::size_t length) {
                       const std::size_t lo = std::max(p, first);
                       const std::size_t hi = std::min(p + length, first + n);
                       if (lo < hi)
                           kernels.mixInto(mix + (lo - first),
                                           store + ip.storeStart + ip.slots[s] + (lo - p), hi - lo);
                   });
    }
}

bool showInstruments(unsigned channelSet, InstrumentObserver observer, void* context) {
    for (int c = 0; c < 2; ++c) {
        if ((channelSet & (1u << c)) == 0) continue;
        for (int k = 0; k < fastState->plan.instrumentCount; ++k) {
            const InstrumentPlan& ip = fastState->plan.instruments[k];
            const RenderedNotes notes{2 * c, k, ip.notes.renderedNoteCount,
                                      fastState->store[c] + ip.storeStart, ip.slots};
            if (!observer(notes, context)) return false;
        }
    }
    return true;
}

// Mixes frames [0, frames) of the set's channels into their workspaces' mix buffers, a channel
// at a time, range by range on every thread, then, when the set holds both, masters them into
// out. Handing back, a channel's store goes as soon as it is mixed, so the left store, both
// mixes and the right store are never all held at once; the mixes go only once both are
// mastered, which needs the two together.
void mixAndConvert(const SongStreams& song, unsigned channelSet, std::int16_t* out,
                   std::size_t frames, int threads, const Kernels& kernels,
                   const RenderOptions& options) {
    const std::size_t converted = std::min(frames, kMixSamples);
    const int blocks = static_cast<int>((converted + kMixBlockFrames - 1) / kMixBlockFrames);
    const int channels = ((channelSet & kLeftChannel) != 0) + ((channelSet & kRightChannel) != 0);
    StageProgress progress(options, kNotesShare, 1.0,
                           static_cast<std::uint64_t>(blocks) *
                               static_cast<std::uint64_t>(channels));
    for (int c = 0; c < 2; ++c) {
        if ((channelSet & (1u << c)) == 0) continue;
        runParallel(threads, blocks, [&](int i, int worker) {
            const std::size_t first = static_cast<std::size_t>(i) * kMixBlockFrames;
            mixRange(song, kernels, fastState->store[c], first,
                     std::min(kMixBlockFrames, converted - first), vars[c].mix + first);
            progress.add(1, worker);
        });
        if (options.handBack) platform::handBack(fastState->store[c], sizeof fastState->store[c]);
    }
    if (channelSet != (kLeftChannel | kRightChannel)) return;
    masterMixes(out, converted);
    if (!options.handBack) return;
    for (int c = 0; c < 2; ++c)
        platform::handBack(vars[c].mix, sizeof vars[c].mix);
}

bool renderWithReference(const SongStreams& song, unsigned channelSet, std::int16_t* out,
                         std::size_t frames, InstrumentObserver observer, void* context) {
    for (int c = 0; c < 2; ++c)
        if ((channelSet & (1u << c)) != 0 &&
            !renderChannel(vars[c], 2 * c, song, observer, context))
            return false;
    if (channelSet == (kLeftChannel | kRightChannel)) masterMixes(out, frames);
    return true;
}

int threadCount(int requested) {
    const int threads = requested > 0 ? requested : platform::processorCount();
    return std::min(threads, kMaxWorkers);
}

} // namespace

bool reserveFastMemory() {
    if (!fastState) fastState = static_cast<FastState*>(platform::reserveLarge(sizeof(FastState)));
    return fastState != nullptr;
}

std::size_t fastMemoryBytes() {
    return sizeof(FastState);
}

bool renderSong(const SongStreams& song, unsigned channelSet, std::int16_t* out, std::size_t frames,
                const RenderOptions& options, InstrumentObserver observer, void* context) {
    channelSet &= kLeftChannel | kRightChannel;
    if (channelSet == 0) return true;
    if (!planSong(song, fastState->plan))
        return renderWithReference(song, channelSet, out, frames, observer, context);
    const Kernels& kernels = options.kernels ? *options.kernels : bestKernels();
    const int threads = threadCount(options.threads);
    const int tasks = listTasks(fastState->plan);
    std::uint64_t noteWork = 0;
    for (int i = 0; i < tasks; ++i)
        noteWork += workOf(fastState->tasks[i]);
    StageProgress progress(options, 0.0, kNotesShare, noteWork);
    runParallel(threads, tasks, [&](int i, int worker) {
        renderTask(fastState->tasks[i], channelSet, kernels, fastState->scratch[worker]);
        progress.add(workOf(fastState->tasks[i]), worker);
    });
    if (observer && !showInstruments(channelSet, observer, context)) return false;
    mixAndConvert(song, channelSet, out, frames, threads, kernels, options);
    if (options.progress) options.progress(1.0, options.progressContext);
    return true;
}

} // namespace synth
