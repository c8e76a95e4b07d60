// The video encoder: the ffmpeg program as a child process started from an argument vector
// (never through a shell), fed raw RGB frames on its stdin by a writer thread, so that the next
// frame renders while this one is written and encoded; it reads the song from a WAV file.
// Frames are handed over bottom row first, as GL reads them, and written top row first.
// One Encoder per film; its calls come from one thread.
#pragma once

#include "capture/sequence.h"

#include <spawn.h>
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
    std::string container; // the program's name for the container format (filmFormat)
};

// The program's argument vector, argv[0] first: raw rgb24 frames on stdin at fps, yuv420p in
// BT.709, the song stretch cut to the sample from the WAV, written to job.output; H.264 and AAC
// in MP4 and QuickTime, VP9 and Opus in WebM, H.264 and FLAC in Matroska, H.264 and 16-bit PCM
// in AVI: in each, sound of the film's exact length.
std::vector<std::string> encoderCommand(const EncoderJob& job);

// The container for a film's file name by its ending, any case: mp4 (.mp4, .m4v), mov, matroska
// (.mkv), webm or avi; "" for a name that says none of them.
std::string containerFor(const std::string& path);

// The endings containerFor knows, for a message.
inline constexpr const char* kFilmEndings = ".mp4, .m4v, .mov, .mkv, .webm or .avi";

// The full path of an executable `name` in an absolute directory of PATH, or "" when there is
// none; a name with a slash is taken as it is.
std::string findProgram(const std::string& name);

// Starts the program argv[0] (a path) with `actions`, in a process group of its own, so that a
// Ctrl-C at the terminal reaches only the tool, which decides what becomes of the work, and with
// default signal handling whatever the tool has set up. Returns 0 or the error number.
int spawnHelper(pid_t* child, const std::vector<std::string>& argv,
                const posix_spawn_file_actions_t* actions);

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

    // False once the program has ended (it is then reaped; finish says how it ended).
    bool running();

  private:
    void writeFrames();
    bool writeFrame(const std::uint8_t* bottomFirst);
    bool waitIdle(const volatile std::sig_atomic_t& stop);
    void stopWriter();

    pid_t child_ = -1;
    bool ended_ = false; // reaped by running(), with this status
    int status_ = 0;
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
