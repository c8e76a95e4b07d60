// The song worker's side of the messages, put before the program's own JavaScript
// (tarvaxen-song.js, song_worker.cpp). The page posts {channel, whole}: channel 0 (left) or 1
// (right); whole asks for the whole song's 16-bit samples too, as a test hashes them. The worker
// answers {progress} as the render goes (a share from 0 to 1, in steps of at least 1%). The
// final conversion takes both channels' mixes, so the right worker then answers {mix}, its
// channel's mix over the song's frames, which the page hands to the left worker as {mix}; the
// left worker masters both and answers {floats, samples}: floats the two channels' show part
// (up to the picture's end) as the AudioBuffer holds it, sample / 32768; samples the whole
// channels' 16-bit samples when asked for. Everything is transferred, not copied. A fault
// answers {error}.
let songWorkerShown = -1;

function songWorkerProgress(share) {
    if (share < 1 && share - songWorkerShown < 0.01) return;
    songWorkerShown = share;
    postMessage({progress: share});
}

Module["onAbort"] = (what) => postMessage({error: "the song's program stopped: " + what});
const songWorkerReady = new Promise((resolve) => { Module["onRuntimeInitialized"] = resolve; });

// Channel `channel` of frames [0, frames) of the interleaved samples.
function songWorkerChannel(interleaved, channel, frames, Kind, scale) {
    const out = new Kind(frames);
    for (let i = 0; i < frames; ++i) out[i] = interleaved[2 * i + channel] * scale;
    return out;
}

let songWorkerAsked = null;

onmessage = async (event) => {
    await songWorkerReady;
    try {
        if (event.data.mix) return songWorkerMaster(event.data.mix);
        songWorkerAsked = event.data;
        songWorkerRender(event.data.channel);
    } catch (error) {
        postMessage({error: "the song's worker failed: " + error});
    }
};

// The right channel's mix goes to the page as it is; the left one stays for mastering.
function songWorkerRender(channel) {
    const at = Module["_tarvaxen_render_channel"](channel) >> 2;
    if (at === 0) throw new Error("not enough memory for the song's render");
    if (channel === 0) return;
    const mix = HEAPF32.slice(at, at + Module["_tarvaxen_song_frames"]());
    postMessage({mix}, [mix.buffer]);
}

// The whole song is mastered even when only the show's part is kept: the final conversion has
// state and looks ahead, so a conversion cut at the show's end would master its last samples
// differently from the native song.
function songWorkerMaster(rightMix) {
    const show = Module["_tarvaxen_show_frames"]();
    const frames = Module["_tarvaxen_song_frames"]();
    HEAPF32.set(rightMix, Module["_tarvaxen_mix"](1) >> 2);
    const at = Module["_tarvaxen_master"](frames) >> 1;
    const interleaved = HEAP16.subarray(at, at + 2 * frames);
    const floats = [0, 1].map((c) => songWorkerChannel(interleaved, c, show, Float32Array,
                                                       1 / 32768));
    const reply = {floats};
    const transfer = floats.map((f) => f.buffer);
    if (songWorkerAsked.whole) {
        reply.samples = [0, 1].map((c) => songWorkerChannel(interleaved, c, frames, Int16Array, 1));
        transfer.push(...reply.samples.map((s) => s.buffer));
    }
    postMessage(reply, transfer);
}
