// Sound in the browser: the song played once on the page's AudioContext. The page renders the
// song in its workers and hands it to this backend ready made, as Module.songBuffer (an
// AudioBuffer of the show's part of the song, web/song.js), so the song never passes through
// this program's memory and playOnce's samples go unused here; tarvaxenSong plays the buffer
// through a gain that fades out at its end, and fades it out when the show is stopped. The page
// makes the AudioContext in its start button's click handler (Module.audioContext), as browsers
// let sound start only from a gesture; without one this file tries to make its own, and without
// any, or without a song, the show goes on silent.
// The backend's clock (milliseconds) is the context's time once the source has started, so a
// clock start taken after playOnce is the song's start, and picture and sound share one clock
// instead of two that drift apart; a context that is not running (no output device, or sound
// not allowed) leaves the page's own clock in charge.
// A replay starts a new voice on the same buffer.
#include "backend.h"
#include "platform/platform.h"

#include <emscripten/emscripten.h>

namespace platform {
namespace {

EM_JS(void, startSong, (), {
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
    Module.songVoice = tarvaxenSong.play(context, Module["songBuffer"]);
    Module.songSource = Module.songVoice.source;
    Module.songOnAudioClock = context.state == "running";
    if (!Module.songOnAudioClock) console.warn("the sound is not playing (" + context.state + ")");
});

EM_JS(void, stopSong, (), {
    if (Module.songVoice) tarvaxenSong.stop(Module.songVoice);
    Module.songVoice = null;
    Module.songSource = null;
});

EM_JS(double, songClock, (), {
    if (Module.songSource && Module.songOnAudioClock)
        return Module["audioContext"].currentTime * 1000;
    return performance.now();
});

} // namespace

void playOnce(const std::int16_t*, std::uint32_t) {
    startSong();
}

void web::stopSound() {
    stopSong();
}

std::uint32_t milliseconds() {
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(songClock()));
}

} // namespace platform
