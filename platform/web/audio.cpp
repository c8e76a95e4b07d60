// Sound in the browser: the song handed to Web Audio as one AudioBuffer (44,100 Hz, two channels
// of floats) and played once by an AudioBufferSourceNode. The page makes the AudioContext in its
// start button's click handler (Module.audioContext), as browsers let sound start only from a
// gesture; without one this file tries to make its own, and without any the show goes on silent.
// The backend's clock (milliseconds) is the context's time of the sample heard now once the
// source has started (the time rendered less the output's latency), so a clock start taken after
// playOnce is the song's start, and picture and sound share one clock instead of two that drift
// apart; a context that is not running (no output device, or sound
// not allowed) leaves the page's own clock in charge.
// The buffer is converted once; a replay starts a new source on it.
#include "backend.h"
#include "platform/platform.h"

#include <emscripten/emscripten.h>

namespace platform {
namespace {

EM_JS(void, startSong, (const std::int16_t* samples, std::uint32_t frames), {
    let context = Module["audioContext"];
    if (!context) {
        try {
            context = Module["audioContext"] = new AudioContext();
        } catch (error) {
            console.warn("no sound: " + error);
            return;
        }
    }
    if (!Module.songBuffer || Module.songSamples != samples) {
        const buffer = context.createBuffer(2, frames, 44100);
        const left = buffer.getChannelData(0);
        const right = buffer.getChannelData(1);
        const interleaved = HEAP16.subarray(samples >> 1, (samples >> 1) + 2 * frames);
        for (let i = 0; i < frames; ++i) {
            left[i] = interleaved[2 * i] / 32768;
            right[i] = interleaved[2 * i + 1] / 32768;
        }
        Module.songBuffer = buffer;
        Module.songSamples = samples;
    }
    const source = context.createBufferSource();
    source.buffer = Module.songBuffer;
    source.connect(context.destination);
    Module.songStart = context.currentTime;
    Module.songHeard = 0;
    source.start(Module.songStart);
    Module.songSource = source;
    Module.songOnAudioClock = context.state == "running";
    if (!Module.songOnAudioClock) console.warn("the sound is not playing (" + context.state + ")");
});

EM_JS(void, stopSong, (), {
    if (Module.songSource) Module.songSource.stop();
    Module.songSource = null;
});

// In ms: the context's time of the sample being heard now, not of the one being rendered: the
// output timestamp carried forward to this moment where the browser gives one, else the
// context's time less its output latency. Never before the song's start (the clock start) nor
// behind its last answer, so the timeline neither starts below zero nor steps back.
EM_JS(double, songClock, (), {
    if (!Module.songSource || !Module.songOnAudioClock) return performance.now();
    const context = Module["audioContext"];
    let heard = context.currentTime - (context.outputLatency || 0);
    const stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : {};
    if (stamp.performanceTime > 0)
        heard = stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000;
    Module.songHeard = Math.max(heard, Module.songHeard, Module.songStart);
    return Module.songHeard * 1000;
});

} // namespace

void playOnce(const std::int16_t* samples, std::uint32_t frames) {
    startSong(samples, frames);
}

void web::stopSound() {
    stopSong();
}

std::uint32_t milliseconds() {
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(songClock()));
}

} // namespace platform
