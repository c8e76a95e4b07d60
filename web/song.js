// The song's side of the page, one object (tarvaxenSong) for index.html and the program's sound
// backend (platform/web/audio.cpp):
//   - render(whole, onProgress) renders the song in two Web Workers (tarvaxen-song.js, one per
//     channel: the build has no threads, so the channels render side by side; the right one's
//     mix is then handed to the left one, which masters both), passes their
//     progress on as one share from 0 to 1, and resolves to {buffer, samples, ms}: buffer the
//     AudioBuffer the show plays (the song up to the picture's end, two float channels at
//     44,100 Hz), samples the whole song's 16-bit channels [left, right] when `whole` asked for
//     them (for a test to hash), ms the time from the call. The workers end when it settles.
//   - play(context, buffer, fadeSeconds) starts the buffer at once through a gain that fades it
//     to silence over its last fadeSeconds, so the sound ends at the picture's end without a
//     click; it returns the voice, whose start is the context time it starts at. stop(voice)
//     fades the voice out over the same fadeSeconds from now and stops it. The show's fade length
//     comes from the program (platform/web/audio.cpp), which the native players share.
// Nothing here blocks the page: the render runs in the workers, which hand back the show's
// floats ready made, and the buffer is filled a piece at a time.
"use strict";

const tarvaxenSong = {
    rate: 44100,

    render(whole, onProgress) {
        const begin = performance.now();
        const shares = [0, 0];
        const workers = [0, 1].map(() => new Worker("tarvaxen-song.js"));
        // Each worker's promise settles with its answer after its progress: the right worker's
        // mix, the left worker's mastered song.
        const answers = workers.map((worker, channel) => new Promise((resolve, reject) => {
            worker.onmessage = ({data}) => {
                if (data.error) return reject(new Error(data.error));
                if (data.progress === undefined) return resolve(data);
                shares[channel] = data.progress;
                onProgress((shares[0] + shares[1]) / 2);
            };
            worker.onerror = (event) => {
                event.preventDefault();
                reject(new Error(event.message || "the song's worker did not start"));
            };
            worker.postMessage({channel, whole});
        }));
        const rendered = answers[1].then(({mix}) => {
            // The left worker takes it after its own render, its messages being handled in turn.
            workers[0].postMessage({mix}, [mix.buffer]);
            return answers[0];
        }).then(async ({floats, samples}) => {
            const buffer = new AudioBuffer({numberOfChannels: 2, length: floats[0].length,
                                            sampleRate: tarvaxenSong.rate});
            await tarvaxenSong.fill(buffer, floats);
            return {buffer, samples: whole ? samples : null, ms: performance.now() - begin};
        });
        const end = () => workers.forEach((worker) => worker.terminate());
        rendered.then(end, end);
        return rendered;
    },

    // Copies the channels into the buffer a million frames at a time, each copy a task of its
    // own, so that the page answers between them.
    async fill(buffer, channels) {
        const step = 1 << 20;
        for (let c = 0; c < channels.length; ++c) {
            for (let first = 0; first < buffer.length; first += step) {
                buffer.copyToChannel(channels[c].subarray(first, first + step), c, first);
                await new Promise((next) => setTimeout(next, 0));
            }
        }
    },

    play(context, buffer, fadeSeconds) {
        const gain = context.createGain();
        gain.connect(context.destination);
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(gain);
        const at = context.currentTime, end = at + buffer.duration;
        gain.gain.setValueAtTime(1, Math.max(at, end - fadeSeconds));
        gain.gain.linearRampToValueAtTime(0, end);
        source.start(at);
        return {context, source, gain, start: at, fadeSeconds};
    },

    stop(voice) {
        const now = voice.context.currentTime, level = voice.gain.gain;
        if (level.cancelAndHoldAtTime) {
            level.cancelAndHoldAtTime(now);
        } else {
            level.cancelScheduledValues(now);
            level.setValueAtTime(level.value, now);
        }
        level.linearRampToValueAtTime(0, now + voice.fadeSeconds);
        voice.source.stop(now + voice.fadeSeconds);
    },
};
