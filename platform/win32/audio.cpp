// Sound on Windows: the song handed to the default wave-out device, 44,100 Hz 16-bit stereo,
// played once from its first frame with no notifications: all but its last kEndFadeFrames
// frames straight from the buffer, then those frames faded (end_fade.h) from a copy, queued
// behind it so the device plays the two without a gap. The device is never stopped or closed;
// when it cannot be opened the intro goes on silent.
#include "backend.h"
#include "platform/end_fade.h"
#include "platform/platform.h"

#include <mmsystem.h>

namespace platform {
namespace {

HWAVEOUT wavehand;

const WAVEFORMATEX WaveForm = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};

// No loop flags: each buffer plays once.
WAVEHDR WaveHdr = {}, FadeHdr = {};
std::int16_t FadeBuf[2 * kEndFadeFrames];

void queue(WAVEHDR& header) {
    if (header.dwBufferLength == 0) return;
    waveOutPrepareHeader(wavehand, &header, sizeof header);
    waveOutWrite(wavehand, &header, sizeof header);
}

} // namespace

void playOnce(const std::int16_t* samples, std::uint32_t frames) {
    const std::uint32_t body = frames > kEndFadeFrames ? frames - kEndFadeFrames : 0;
    copyEndFaded(samples, body, frames - body, frames, FadeBuf);
    WaveHdr.lpData = reinterpret_cast<LPSTR>(const_cast<std::int16_t*>(samples));
    WaveHdr.dwBufferLength = body * WaveForm.nBlockAlign;
    FadeHdr.lpData = reinterpret_cast<LPSTR>(FadeBuf);
    FadeHdr.dwBufferLength = (frames - body) * WaveForm.nBlockAlign;
    if (waveOutOpen(&wavehand, WAVE_MAPPER, &WaveForm, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        return;
    queue(WaveHdr);
    queue(FadeHdr);
}

} // namespace platform
