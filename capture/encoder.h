// The video encoder: the ffmpeg program as a child process started from an argument vector
// (never through a shell), fed raw RGB frames on its stdin by a writer thread, so that the next
// frame renders while this one is written and encoded; it reads the song from a WAV file.
// Frames are handed over bottom row first, as GL reads them, and written top row first.
// One Encoder per film; its calls come from one thread.
#pragma once

#include "capture/sequence.h"

#include <sys/types.h>
#include <sys/uio.h>

#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace capture {

struct EncoderJob {
    std::string program; // the ffmpeg program's path
    int width, height, fps;
    std::string songWav;   // 44,100 Hz stereo, starting at the song's first frame
    SongStretch song;      // the song frames under the film
    std::string output;    // the file the program writes
    std::string container; // the program's name for the container format
};

// The program's argument vector, argv[0] first: raw rgb24 frames on stdin at fps, H.264 yuv420p
// in BT.709, the song stretch cut to the sample from the WAV as AAC, written to job.output.
std::vector<std::string> encoderCommand(const EncoderJob& job);

// The container for a file name: matroska for .mkv, mov for .mov, otherwise mp4.
std::string containerFor(const std::string& path);

// The full path of an executable `name` in an absolute directory of PATH, or "" when there is
// none; a name with a slash is taken as it is.
std::string findProgram(const std::string& name);

class Encoder {
  public:
    Encoder() = default;
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    ~Encoder(); // a program still running is killed and reaped

    // Starts the program on a pipe and the writer for frames of rows x rowBytes bytes.
    // Returns "" or the reason it could not start.
    std::string start(const std::vector<std::string>& argv, std::size_t rowBytes, int rows);

    // Hands a frame over to the writer once it has written the previous one; the frame must stay
    // valid until the next submit or drain returns. False when the program stopped taking frames
    // or `stop` became non-zero while waiting.
    bool submit(const std::uint8_t* bottomFirst, const volatile std::sig_atomic_t& stop);

    // Waits until every frame handed over is written; false as for submit.
    bool drain(const volatile std::sig_atomic_t& stop);

    // Ends the input and waits for the program. Returns "" when it finished cleanly. When
    // `stop` is given and becomes non-zero while waiting, the program is killed instead.
    std::string finish(const volatile std::sig_atomic_t* stop = nullptr);

    // Kills the program and waits for it; nothing more is written. Returns what finish would.
    std::string abort();

  private:
    void writeFrames();
    bool writeFrame(const std::uint8_t* bottomFirst);
    bool waitIdle(const volatile std::sig_atomic_t& stop);
    void stopWriter();

    pid_t child_ = -1;
    int pipe_ = -1;
    std::size_t rowBytes_ = 0;
    int rows_ = 0;
    std::vector<iovec> rowList_; // the writer's: one frame's rows, top first
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::uint8_t* pending_ = nullptr; // handed over, not yet written
    bool failed_ = false, quit_ = false;
};

} // namespace capture
