// The song worker's side of the messages, put before the program's own JavaScript
// (tarvaxen-song.js, song_worker.cpp). The page posts {channel, whole}: channel 0 (left) or 1
// (right); whole asks for the whole song's 16-bit samples too, as a test hashes them. The worker
// answers {progress} as the render goes (a share from 0 to 1, in steps of at least 1%), then
// {channel, floats, samples}: floats the channel's show part (up to the picture's end) as the
// AudioBuffer holds it, sample / 32768; samples the whole channel when asked for. Both are
// transferred, not copied. A fault answers {error}.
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

onmessage = async (event) => {
    await songWorkerReady;
    try {
        songWorkerRender(event.data.channel, event.data.whole);
    } catch (error) {
        postMessage({error: "the song's worker failed: " + error});
    }
};

// The whole channel is rendered even when only the show's part is kept: its final conversion
// has state and looks ahead, so a render cut at the show's end would master its last samples
// differently from the native song.
function songWorkerRender(channel, whole) {
    const show = Module["_tarvaxen_show_frames"]();
    const frames = Module["_tarvaxen_song_frames"]();
    const at = Module["_tarvaxen_render_channel"](channel, frames) >> 1;
    if (at === 0) throw new Error("not enough memory for the song's render");
    const interleaved = HEAP16.subarray(at, at + 2 * frames);
    const reply = {channel, floats: songWorkerChannel(interleaved, channel, show, Float32Array,
                                                      1 / 32768)};
    if (whole) reply.samples = songWorkerChannel(interleaved, channel, frames, Int16Array, 1);
    postMessage(reply, [reply.floats.buffer].concat(whole ? [reply.samples.buffer] : []));
}
