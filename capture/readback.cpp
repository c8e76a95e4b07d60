// The read-back ring. Push k reads into buffer k mod 3 and maps buffer (k - 1) mod 3; buffer
// k mod 3 was last handed out by push k - 2, which is why a frame stays valid for two pushes.
#include "capture/readback.h"

#include "capture/sequence.h"
#include "driver/gl.h"
#include "driver/glprocs.h"
#include "platform/platform.h"

namespace capture {

namespace {

constexpr long kFrameBytes = 3L * kScreenWidth * kScreenHeight;

struct BufferProcs {
    PFNGLGENBUFFERSPROC gen;
    PFNGLDELETEBUFFERSPROC remove;
    PFNGLBINDBUFFERPROC bind;
    PFNGLBUFFERDATAPROC data;
    PFNGLMAPBUFFERPROC map;
    PFNGLUNMAPBUFFERPROC unmap;
};

template <typename Proc> Proc fetch(const char* name) {
    return reinterpret_cast<Proc>(gl::requireProc(name));
}

const BufferProcs& bufferProcs() {
    static const BufferProcs procs = {
        fetch<PFNGLGENBUFFERSPROC>("glGenBuffers"),
        fetch<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers"),
        fetch<PFNGLBINDBUFFERPROC>("glBindBuffer"),
        fetch<PFNGLBUFFERDATAPROC>("glBufferData"),
        fetch<PFNGLMAPBUFFERPROC>("glMapBuffer"),
        fetch<PFNGLUNMAPBUFFERPROC>("glUnmapBuffer"),
    };
    return procs;
}

} // namespace

FrameReadback::FrameReadback() {
    const BufferProcs& gl = bufferProcs();
    gl.gen(kBuffers, buffers_);
    for (const unsigned buffer : buffers_) {
        gl.bind(GL_PIXEL_PACK_BUFFER, buffer);
        gl.data(GL_PIXEL_PACK_BUFFER, kFrameBytes, nullptr, GL_STREAM_READ);
    }
    gl.bind(GL_PIXEL_PACK_BUFFER, 0);
}

FrameReadback::~FrameReadback() {
    for (int b = 0; b < kBuffers; ++b)
        unmap(b);
    bufferProcs().remove(kBuffers, buffers_);
}

void FrameReadback::unmap(int buffer) {
    if (!mapped_[buffer]) return;
    const BufferProcs& gl = bufferProcs();
    gl.bind(GL_PIXEL_PACK_BUFFER, buffers_[buffer]);
    gl.unmap(GL_PIXEL_PACK_BUFFER);
    gl.bind(GL_PIXEL_PACK_BUFFER, 0);
    mapped_[buffer] = false;
}

const std::uint8_t* FrameReadback::map(int buffer) {
    const BufferProcs& gl = bufferProcs();
    gl.bind(GL_PIXEL_PACK_BUFFER, buffers_[buffer]);
    const void* pixels = gl.map(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    gl.bind(GL_PIXEL_PACK_BUFFER, 0);
    if (!pixels) platform::fatal("tarvaxen-capture: the GL cannot map a frame it has read back");
    mapped_[buffer] = true;
    return static_cast<const std::uint8_t*>(pixels);
}

const std::uint8_t* FrameReadback::push() {
    const int next = static_cast<int>(pushed_ % kBuffers);
    unmap(next);
    const BufferProcs& gl = bufferProcs();
    gl::BindFramebufferEXT(GL_FRAMEBUFFER_EXT, platform::screenFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.bind(GL_PIXEL_PACK_BUFFER, buffers_[next]);
    glReadPixels(0, 0, kScreenWidth, kScreenHeight, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    gl.bind(GL_PIXEL_PACK_BUFFER, 0);
    ++pushed_;
    return pushed_ > 1 ? map(static_cast<int>((pushed_ - 2) % kBuffers)) : nullptr;
}

const std::uint8_t* FrameReadback::last() {
    if (pushed_ == 0) return nullptr;
    return map(static_cast<int>((pushed_ - 1) % kBuffers));
}

} // namespace capture
