// Asynchronous read-back of the screen framebuffer through a ring of three pixel buffer objects:
// each frame is read into the next buffer while the frame before it is mapped for its consumer,
// so the GL never waits for the consumer and the consumer never waits for a copy.
// Frames come back as 1920x1080 RGB, rows packed, bottom row first. GL thread only; the mapped
// memory may be read from any thread while it is valid. On the GL ES layer, which reads an RGBA
// framebuffer only as RGBA, each frame is read at once into the ring's own memory instead, with
// the same order and lifetimes.
#pragma once

#include <cstdint>
#include <vector>

namespace capture {

class FrameReadback {
  public:
    // Creates the buffers; needs a current context with the entry points loaded.
    FrameReadback();
    ~FrameReadback(); // unmaps and deletes the buffers
    FrameReadback(const FrameReadback&) = delete;
    FrameReadback& operator=(const FrameReadback&) = delete;

    // Starts reading the frame just drawn and returns the frame of the previous call, mapped, or
    // null on the first call. A returned frame stays valid until the second push() after it.
    const std::uint8_t* push();

    // After the last push: the last frame read, mapped (null when nothing was pushed). It stays
    // valid until the object is destroyed.
    const std::uint8_t* last();

  private:
    static constexpr int kBuffers = 3;
    void unmap(int buffer);
    const std::uint8_t* map(int buffer);

    unsigned buffers_[kBuffers] = {};
    bool mapped_[kBuffers] = {};
    std::vector<std::uint8_t> copies_[kBuffers]; // the GL ES layer's frames
    long pushed_ = 0;
};

} // namespace capture
