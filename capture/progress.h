// How far a long capture has got, on stderr: a bar rewritten in place on a terminal (frames done
// of the total, frames per second, time left), an occasional plain line when stderr is a file or
// pipe, and always a last line when the total is reached. Main thread only.
#pragma once

#include <chrono>

namespace capture {

class Progress {
  public:
    explicit Progress(long total);

    // One more frame done.
    void advance() { done(frames_ + 1); }
    void done(long frames);

  private:
    using Clock = std::chrono::steady_clock;

    long total_;
    long frames_ = 0;
    Clock::time_point start_;
    bool terminal_;
    double nextLineSeconds_ = 0.0;
};

} // namespace capture
