// The read-back ring. Push k reads into buffer k mod 3 and maps buffer (k - 1) mod 3; buffer
// k mod 3 was last handed out by push k - 2, which is why a frame stays valid for two pushes.
#include "capture/readback.h"

#include "capture/sequence.h"
#include "gl/draw.h"
#include "gl/procs.h"
#include "platform/platform.h"

namespace capture {

// Three bytes per RGB pixel with rows packed, so a 1920x1080 frame takes 6220800 bytes.
constexpr long kFrameBytes = 3L * kScreenWidth * kScreenHeight;

#if TARVAXEN_GLES

FrameReadback::FrameReadback() {
    for (std::vector<std::uint8_t>& copy : copies_)
        copy.resize(kFrameBytes);
}

FrameReadback::~FrameReadback() = default;

// Reads at once into copy pushed_ mod 3, then hands back the copy before it: the first call fills
// copy 0 and returns null, the second fills copy 1 and returns copy 0, and copy 0 is next
// overwritten on the fourth call.
const std::uint8_t* FrameReadback::push() {
    const int next = static_cast<int>(pushed_ % kBuffers);
    gl::BindFramebufferEXT(GL_FRAMEBUFFER, platform::screenFramebuffer());
    gl::readRGB(kScreenWidth, kScreenHeight, copies_[next].data());
    ++pushed_;
    return pushed_ > 1 ? copies_[(pushed_ - 2) % kBuffers].data() : nullptr;
}

const std::uint8_t* FrameReadback::last() {
    return pushed_ == 0 ? nullptr : copies_[(pushed_ - 1) % kBuffers].data();
}

#else

// Each buffer only gets storage of one frame here; the pack binding is cleared so that other
// glReadPixels calls still write to client memory.
FrameReadback::FrameReadback() {
    gl::GenBuffers(kBuffers, buffers_);
    for (const unsigned buffer : buffers_) {
        gl::BindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        gl::BufferData(GL_PIXEL_PACK_BUFFER, kFrameBytes, nullptr, GL_STREAM_READ);
    }
    gl::BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

FrameReadback::~FrameReadback() {
    for (int b = 0; b < kBuffers; ++b)
        unmap(b);
    gl::DeleteBuffers(kBuffers, buffers_);
}

// mapped_ makes this a no-op for a buffer that is not mapped.
void FrameReadback::unmap(int buffer) {
    if (!mapped_[buffer]) return;
    gl::BindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[buffer]);
    gl::UnmapBuffer(GL_PIXEL_PACK_BUFFER);
    gl::BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    mapped_[buffer] = false;
}

// Mapping waits until the read into the buffer has finished; it never returns null, since a
// failure is fatal.
const std::uint8_t* FrameReadback::map(int buffer) {
    gl::BindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[buffer]);
    const void* pixels = gl::MapBufferRange(GL_PIXEL_PACK_BUFFER, 0, kFrameBytes, GL_MAP_READ_BIT);
    gl::BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (!pixels) platform::fatal("the GL cannot map a frame it has read back");
    mapped_[buffer] = true;
    return static_cast<const std::uint8_t*>(pixels);
}

const std::uint8_t* FrameReadback::push() {
    const int next = static_cast<int>(pushed_ % kBuffers);
    // A mapped buffer cannot receive glReadPixels, and unmapping it ends the frame handed out two
    // pushes ago.
    unmap(next);
    gl::BindFramebufferEXT(GL_FRAMEBUFFER, platform::screenFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::BindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[next]);
    // With a pack buffer bound, the null pointer is offset 0 into it, so this call does not wait
    // for the pixels.
    glReadPixels(0, 0, kScreenWidth, kScreenHeight, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    gl::BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    ++pushed_;
    return pushed_ > 1 ? map(static_cast<int>((pushed_ - 2) % kBuffers)) : nullptr;
}

// Maps the buffer of the latest push, waiting for its read if needed.
const std::uint8_t* FrameReadback::last() {
    if (pushed_ == 0) return nullptr;
    return map(static_cast<int>((pushed_ - 1) % kBuffers));
}

#endif

} // namespace capture
