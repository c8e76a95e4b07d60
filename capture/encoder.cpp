// The ffmpeg child process and its frame writer. The child gets its own process group, so a
// Ctrl-C at the terminal reaches only the tool, which then decides what becomes of the film;
// it starts with default signal handling whatever the tool has set up. The pipe's write end is
// close-on-exec, so the child sees the end of its input when the tool closes it.
#include "capture/encoder.h"

#include "capture/interrupt.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

extern char** environ;

namespace capture {

namespace {

constexpr int kPipeBytes = 1 << 20; // a few wake-ups per frame instead of a hundred

std::string videoSize(const EncoderJob& job) {
    return std::to_string(job.width) + "x" + std::to_string(job.height);
}

// A file for ffmpeg by its absolute name: a plain name such as "pipe:1.mkv" would otherwise be
// taken for one of its protocols.
std::string fileArgument(const std::string& path) {
    return "file:" + std::filesystem::absolute(path).string();
}

// Cuts the song to the film's stretch by sample number, exactly, and starts it at time 0.
std::string songCut(const SongStretch& song) {
    return "atrim=start_sample=" + std::to_string(song.first) +
           ":end_sample=" + std::to_string(song.end) + ",asetpts=PTS-STARTPTS";
}

bool isExecutableFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string describeStatus(int status) {
    if (WIFEXITED(status))
        return "ffmpeg stopped with exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "ffmpeg was ended by signal " + std::to_string(WTERMSIG(status));
    return "ffmpeg ended abnormally";
}

// The writer thread leaves every signal to the main thread, and a write to a program that has
// gone fails with EPIPE instead of ending the tool.
void blockSignalsInThisThread() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

} // namespace

namespace {

// The codecs each container is written with: H.264 and AAC where players expect them, VP9 and
// Opus for WebM (which takes nothing else). Matroska and AVI cannot mark an AAC or MP3 stream's
// encoder delay and padding, so that the sound would start late and outlast the picture (in
// AVI by a third of a second at low rates); they get sound whose length is exact, FLAC and
// 16-bit PCM.
std::vector<std::string> codecArguments(const std::string& container) {
    const std::vector<std::string> h264 = {"-c:v", "libx264", "-preset", "medium", "-crf", "18"};
    std::vector<std::string> args =
        container == "webm" ? std::vector<std::string>{"-c:v",      "libvpx-vp9", "-crf",      "18",
                                                       "-b:v",      "0",          "-row-mt",   "1",
                                                       "-deadline", "good",       "-cpu-used", "4"}
                            : h264;
    const std::vector<std::string> audio =
        container == "webm"       ? std::vector<std::string>{"-c:a", "libopus", "-b:a", "320k"}
        : container == "avi"      ? std::vector<std::string>{"-c:a", "pcm_s16le"}
        : container == "matroska" ? std::vector<std::string>{"-c:a", "flac"}
                                  : std::vector<std::string>{"-c:a", "aac", "-b:a", "320k"};
    args.insert(args.end(), audio.begin(), audio.end());
    return args;
}

} // namespace

std::vector<std::string> encoderCommand(const EncoderJob& job) {
    std::vector<std::string> argv = {
        job.program, "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y",
        // input 0: the frames
        "-f", "rawvideo", "-pixel_format", "rgb24", "-video_size", videoSize(job), "-framerate",
        std::to_string(job.fps), "-i", "pipe:0",
        // input 1: the song
        "-i", fileArgument(job.songWav), "-map", "0:v:0", "-map", "1:a:0",
        // BT.709 as players assume for HD, limited range, 4:2:0 for every player
        "-vf", "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p", "-pix_fmt", "yuv420p",
        "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range",
        "tv",
        // the song under the film
        "-af", songCut(job.song)};
    const std::vector<std::string> codecs = codecArguments(job.container);
    argv.insert(argv.end(), codecs.begin(), codecs.end());
    if (job.container == "mp4" || job.container == "mov") {
        // the index first, so that a player can start before the whole file has arrived
        argv.insert(argv.end(), {"-movflags", "+faststart"});
    }
    argv.insert(argv.end(), {"-f", job.container, fileArgument(job.output)});
    return argv;
}

std::string containerFor(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return "";
    std::string ending = name.substr(dot + 1);
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::pair<const char*, const char*> known[] = {
        {"mp4", "mp4"},      {"m4v", "mp4"},   {"mov", "mov"},
        {"mkv", "matroska"}, {"webm", "webm"}, {"avi", "avi"},
    };
    for (const auto& [suffix, container] : known)
        if (ending == suffix) return container;
    return "";
}

std::string findProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return isExecutableFile(name) ? name : "";
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t begin = 0; begin <= dirs.size();) {
        std::size_t end = dirs.find(':', begin);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(begin, end - begin);
        // An empty or relative entry names a directory by the working one, where any program may
        // lie: such entries are skipped, not read as ".". (posix_spawnp would search them.)
        if (!dir.empty() && dir.front() == '/' && isExecutableFile(dir + "/" + name))
            return dir + "/" + name;
        begin = end + 1;
    }
    return "";
}

int spawnHelper(pid_t* child, const std::vector<std::string>& argv,
                const posix_spawn_file_actions_t* actions) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (const int s : {SIGINT, SIGTERM, SIGPIPE, SIGHUP, SIGQUIT})
        sigaddset(&signals, s);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int error = posix_spawn(child, args[0], actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return error;
}

Encoder::~Encoder() {
    if (child_ > 0) abort();
    stopWriter();
}

std::string Encoder::start(const std::vector<std::string>& argv, std::size_t rowBytes, int rows) {
    rowBytes_ = rowBytes;
    rows_ = rows;
    rowList_.resize(static_cast<std::size_t>(rows));
    // The writer first: it waits for frames, and a system out of threads then stops the film
    // before any program runs.
    try {
        writer_ = std::thread(&Encoder::writeFrames, this);
    } catch (const std::system_error& e) {
        return std::string("cannot start the film writer thread: ") + e.what();
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        stopWriter();
        return std::string("cannot make a pipe: ") + std::strerror(errno);
    }
    fcntl(fds[1], F_SETPIPE_SZ, kPipeBytes); // a smaller pipe only costs wake-ups

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    const int error = spawnHelper(&child_, argv, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (error != 0) {
        child_ = -1;
        noteChild(-1);
        close(fds[1]);
        stopWriter();
        return "cannot start " + argv[0] + ": " + std::strerror(error);
    }
    pipe_ = fds[1];
    noteChild(child_);
    return "";
}

void Encoder::writeFrames() {
    blockSignalsInThisThread();
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ != nullptr || quit_; });
        if (pending_ == nullptr) return;
        const std::uint8_t* frame = pending_;
        lock.unlock();
        const bool written = writeFrame(frame);
        lock.lock();
        pending_ = nullptr;
        failed_ = failed_ || !written;
        changed_.notify_all();
        if (failed_) return;
    }
}

bool Encoder::writeFrame(const std::uint8_t* bottomFirst) {
    // The rows in file order, top first, written straight from the caller's frame.
    std::vector<iovec>& rows = rowList_;
    for (int r = 0; r < rows_; ++r)
        rows[r] = {const_cast<std::uint8_t*>(bottomFirst) + std::size_t(rows_ - 1 - r) * rowBytes_,
                   rowBytes_};
    for (std::size_t next = 0; next < rows.size();) {
        const int count = static_cast<int>(std::min<std::size_t>(rows.size() - next, IOV_MAX));
        ssize_t written = writev(pipe_, &rows[next], count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A pipe may take part of what was offered: skip what went, resume inside a row.
        while (written > 0) {
            iovec& row = rows[next];
            const std::size_t taken = std::min(static_cast<std::size_t>(written), row.iov_len);
            row.iov_base = static_cast<std::uint8_t*>(row.iov_base) + taken;
            row.iov_len -= taken;
            written -= static_cast<ssize_t>(taken);
            if (row.iov_len == 0) ++next;
        }
    }
    return true;
}

bool Encoder::waitIdle(const volatile std::sig_atomic_t& stop) {
    std::unique_lock lock(mutex_);
    // A signal handler cannot wake a condition variable, so look at `stop` now and then.
    while (pending_ != nullptr && !failed_ && stop == 0)
        changed_.wait_for(lock, std::chrono::milliseconds(50));
    return !failed_ && stop == 0;
}

bool Encoder::submit(const std::uint8_t* bottomFirst, const volatile std::sig_atomic_t& stop) {
    if (!waitIdle(stop)) return false;
    std::lock_guard lock(mutex_);
    pending_ = bottomFirst;
    changed_.notify_all();
    return true;
}

bool Encoder::drain(const volatile std::sig_atomic_t& stop) {
    return waitIdle(stop);
}

void Encoder::stopWriter() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        changed_.notify_all();
    }
    writer_.join();
}

bool Encoder::running() {
    if (child_ <= 0) return false;
    if (waitpid(child_, &status_, WNOHANG) != child_) return true;
    ended_ = true;
    child_ = -1;
    noteChild(-1);
    return false;
}

std::string Encoder::finish(const volatile std::sig_atomic_t* stop) {
    stopWriter();
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
    if (child_ <= 0 && !ended_) return "ffmpeg was not running";
    // The program may still encode for seconds after its input ends; a stop request ends it.
    for (pid_t ended;
         child_ > 0 && (ended = waitpid(child_, &status_, stop ? WNOHANG : 0)) != child_;) {
        if (ended < 0 && errno != EINTR) break;
        if (ended == 0 && *stop != 0) kill(child_, SIGKILL);
        if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    child_ = -1;
    noteChild(-1);
    if (WIFEXITED(status_) && WEXITSTATUS(status_) == 0)
        return failed_ ? "ffmpeg stopped reading frames" : "";
    return describeStatus(status_);
}

std::string Encoder::abort() {
    if (child_ > 0) kill(child_, SIGKILL); // the writer's next write fails: nobody reads
    return finish();
}

} // namespace capture
