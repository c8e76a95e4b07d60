// Sound in the browser: the song played once on the page's AudioContext. The page renders the
// song in its workers and hands it to this backend ready made, as Module.songBuffer (an
// AudioBuffer of the show's part of the song, web/song.js), so the song never passes through
// this program's memory and playOnce's samples go unused here; tarvaxenSong plays the buffer
// through a gain that fades out over its last kEndFadeFrames (end_fade.h), and fades it out
// over as long when the show is stopped. The page makes the AudioContext in its start button's
// click handler (Module.audioContext), as browsers let sound start only from a gesture; without
// one this file tries to make its own, and without any, or without a song, the show goes on
// silent.
// The backend's clock (milliseconds) is the context's time of the sample heard now once the
// source has started (the time rendered less the output's latency), so a clock start taken after
// playOnce is the song's start, and picture and sound share one clock instead of two that drift
// apart; a context that is not running (no output device, or sound
// not allowed) leaves the page's own clock in charge.
// A replay starts a new voice on the same buffer.
#include "backend.h"
#include "platform/end_fade.h"
#include "platform/platform.h"

#include <emscripten/emscripten.h>

namespace platform {
namespace {

EM_JS(void, startSong, (double fadeSeconds), {
    let context = Module["audioContext"];
    if (!context) {
        try {
            context = Module["audioContext"] = new AudioContext();
        } catch (error) {
            console.warn("no sound: " + error);
            return;
        }
    }
    if (!Module["songBuffer"]) {
        console.warn("no song to play: the show runs silent");
        return;
    }
    Module.songVoice = tarvaxenSong.play(context, Module["songBuffer"], fadeSeconds);
    Module.songSource = Module.songVoice.source;
    Module.songStart = Module.songVoice.start;
    Module.songHeard = 0;
    Module.songOnAudioClock = context.state == "running";
    if (!Module.songOnAudioClock) console.warn("the sound is not playing (" + context.state + ")");
});

EM_JS(void, stopSong, (), {
    if (Module.songVoice) tarvaxenSong.stop(Module.songVoice);
    Module.songVoice = null;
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

void playOnce(const std::int16_t*, std::uint32_t) {
    startSong(kEndFadeFrames / 44100.0);
}

void web::stopSound() {
    stopSong();
}

std::uint32_t milliseconds() {
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(songClock()));
}

} // namespace platform
