// The screen on SDL: a fullscreen 1920x1080 window, or an offscreen 1920x1080 surface, with a
// current compatibility-profile GL context. A context that cannot run the intro's separable
// fragment programs over fixed-function state stops the process with one line on stderr.
// The display mode, when switched, is put back when the process ends (SDL_Quit).
#include "backend.h"
#include "platform/gl_screen.h"
#include "platform/platform.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>

namespace platform::sdl {
Screen screen;
}

namespace platform {
namespace {

using glscreen::kHeight, glscreen::kWidth, sdl::screen;

// Stops the process with what failed and SDL's reason.
[[noreturn]] void fatalWithReason(const char* what) {
    char line[512];
    std::snprintf(line, sizeof line, "%s: %s", what, SDL_GetError());
    fatal(line);
}

void initVideo(const char* driver) {
    sdl::keepDefaultSignals();
    if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fatalWithReason("cannot open the video system");
    std::atexit(SDL_Quit);
    sdl::watchEscape();
}

// Any version will do as long as it is a compatibility profile; the version is checked after.
void requestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

void createContext() {
    screen.context = SDL_GL_CreateContext(screen.window);
    if (!screen.context || SDL_GL_MakeCurrent(screen.window, screen.context) != 0)
        fatalWithReason("cannot create an OpenGL context");
    glscreen::requireUsableContext();
    SDL_GL_GetDrawableSize(screen.window, &screen.drawableWidth, &screen.drawableHeight);
    if (screen.drawableWidth != kWidth || screen.drawableHeight != kHeight)
        screen.framebuffer = glscreen::makeStandInFramebuffer();
    glViewport(0, 0, kWidth, kHeight);
}

void openWindow(int width, int height, Uint32 flags) {
    screen.window = SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_OPENGL | flags);
    if (!screen.window) fatalWithReason("cannot open a window");
}

// True when the display offers 1920x1080 itself; otherwise the desktop's mode is kept and the
// picture is scaled onto it.
bool displayOffersFullHd() {
    SDL_DisplayMode wanted{0, kWidth, kHeight, 0, nullptr};
    SDL_DisplayMode closest{};
    return SDL_GetClosestDisplayMode(0, &wanted, &closest) && closest.w == kWidth &&
           closest.h == kHeight;
}

} // namespace

void openScreen() {
    initVideo(nullptr);
    requestContext();
    SDL_DisplayMode desktop{};
    if (displayOffersFullHd() || SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        openWindow(kWidth, kHeight, SDL_WINDOW_FULLSCREEN);
    else // made at the desktop's size from the start, so its GL surface never changes size
        openWindow(desktop.w, desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    createContext();
    SDL_ShowCursor(SDL_DISABLE);
}

void openOffscreen() {
    initVideo("offscreen");
    requestContext();
    openWindow(kWidth, kHeight, SDL_WINDOW_HIDDEN);
    createContext();
}

unsigned screenFramebuffer() {
    return screen.framebuffer;
}

void* glProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

void present() {
    if (screen.framebuffer) sdl::blitStandInToWindow();
    SDL_GL_SwapWindow(screen.window);
}

void endProcess(int code) {
    SDL_Quit();
    std::exit(code);
}

void fatal(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    SDL_Quit();
    std::exit(1);
}

} // namespace platform
