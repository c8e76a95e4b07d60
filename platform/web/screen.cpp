// The screen in the browser: a WebGL 2 context on the page's canvas (#canvas) with a 1920x1080
// drawing buffer, which CSS scales to the window. The GL ES layer needs an 8-bit stencil buffer
// (captions are drawn by stencil and cover) and EXT_color_buffer_float (the fluid renders into
// half-float fields); without either the page says so and the show stops. The drawing buffer is
// preserved, so a still can be read back after the frame that drew it has been shown.
// A lost context comes back as the same context with nothing in it: restoreScreen prepares it
// again, and the GL start-up is run again on it (web/page.cpp).
// The show ends (endProcess) by stopping the song and handing back to the page, which offers a
// replay; nothing can end the browser's process, and nothing needs to.
#include "screen.h"
#include "backend.h"
#include "platform/platform.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace platform {
namespace {

constexpr int kWidth = kPictureWidth;
constexpr int kHeight = kPictureHeight;
constexpr const char* kCanvas = "#canvas";

// Tells the page that the show is over with `code` (0: it ran to its end or Esc was pressed).
EM_JS(void, tellPageEnded, (int code), {
    if (Module["tarvaxenEnded"]) Module["tarvaxenEnded"](code);
});

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE theContext = 0;

// What a context needs before the GL start-up draws on it, when it is made and again when a
// lost one comes back (extensions enabled before a loss are gone with it).
void prepareContext() {
    if (!emscripten_webgl_enable_extension(theContext, "EXT_color_buffer_float"))
        fatal("This page needs WebGL 2 with EXT_color_buffer_float (rendering into half-float "
              "textures), which this browser does not offer.");
    glViewport(0, 0, kWidth, kHeight);
}

} // namespace

void openScreen() {
    emscripten_set_canvas_element_size(kCanvas, kWidth, kHeight);
    EmscriptenWebGLContextAttributes wanted;
    emscripten_webgl_init_context_attributes(&wanted);
    wanted.alpha = EM_FALSE;
    wanted.depth = EM_FALSE;
    wanted.stencil = EM_TRUE;
    wanted.antialias = EM_FALSE;
    wanted.preserveDrawingBuffer = EM_TRUE;
    wanted.majorVersion = 2;
    wanted.minorVersion = 0;
    theContext = emscripten_webgl_create_context(kCanvas, &wanted);
    if (theContext <= 0)
        fatal("This page needs WebGL 2, which this browser does not offer or has turned off "
              "(no WebGL 2 context on the canvas).");
    emscripten_webgl_make_context_current(theContext);
    prepareContext();
    EmscriptenWebGLContextAttributes got;
    emscripten_webgl_get_context_attributes(theContext, &got);
    if (!got.stencil) fatal("This page needs a WebGL 2 context with a stencil buffer.");
    web::watchEscape();
}

void web::restoreScreen() {
    prepareContext();
}

void openOffscreen() {
    fatal("no offscreen GL context in the browser: the page draws on its canvas");
}

unsigned screenFramebuffer() {
    return 0;
}

void* glProc(const char* name) {
    return emscripten_webgl_get_proc_address(name);
}

// The browser shows the canvas when the animation frame's callback returns.
void present() {}

void endProcess(int code) {
    web::stopSound();
    tellPageEnded(code);
    emscripten_unwind_to_js_event_loop();
}

void fatal(const char* message) {
    web::showMessage(message, true);
    endProcess(1);
}

} // namespace platform
