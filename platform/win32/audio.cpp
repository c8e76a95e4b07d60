// Sound on Windows: the whole song handed to the default wave-out device as one buffer, 44,100
// Hz 16-bit stereo, played once from its first frame with no notifications. The device is
// never stopped or closed; when it cannot be opened the intro goes on silent.
#include "backend.h"
#include "platform/platform.h"

#include <mmsystem.h>

namespace platform {
namespace {

HWAVEOUT wavehand;

const WAVEFORMATEX WaveForm = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};

// No loop flags: the buffer plays once.
WAVEHDR WaveHdr = {};

} // namespace

void playOnce(const std::int16_t* samples, std::uint32_t frames) {
    WaveHdr.lpData = reinterpret_cast<LPSTR>(const_cast<std::int16_t*>(samples));
    WaveHdr.dwBufferLength = frames * WaveForm.nBlockAlign;
    if (waveOutOpen(&wavehand, WAVE_MAPPER, &WaveForm, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        return;
    waveOutPrepareHeader(wavehand, &WaveHdr, sizeof WaveHdr);
    waveOutWrite(wavehand, &WaveHdr, sizeof WaveHdr);
}

} // namespace platform
