// The screen on SDL: a fullscreen 1920x1080 window, or an offscreen 1920x1080 surface, with a
// current compatibility-profile GL context. A context that cannot run the intro's separable
// fragment programs over fixed-function state stops the process with one line on stderr.
// The display mode, when switched, is put back when the process ends (SDL_Quit).
#include "backend.h"
#include "platform/platform.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::sdl {
Screen screen;
}

namespace platform {
namespace {

using sdl::screen;

void initVideo(const char* driver) {
    sdl::keepDefaultSignals();
    if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        char line[512];
        std::snprintf(line, sizeof line, "cannot open the video system: %s", SDL_GetError());
        fatal(line);
    }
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

bool hasExtension(const char* name) {
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)); at += length) {
        const bool starts = at == list || at[-1] == ' ';
        if (starts && (at[length] == ' ' || at[length] == '\0')) return true;
    }
    return false;
}

// The intro binds separable fragment programs behind the fixed-function vertex stage and
// draws with display lists and the current colour: it needs both, or it would crash.
void requireUsableContext() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) fatal("no OpenGL context could be made current");
    int major = 0, minor = 0;
    std::sscanf(version, "%d.%d", &major, &minor);
    const int level = major * 10 + minor;
    char line[512];
    if (level < 41 && !hasExtension("GL_ARB_separate_shader_objects")) {
        std::snprintf(line, sizeof line,
                      "OpenGL %s is too old: needs 4.1 or GL_ARB_separate_shader_objects", version);
        fatal(line);
    }
    GLint profile = GL_CONTEXT_COMPATIBILITY_PROFILE_BIT;
    if (level >= 32) glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    const bool compatible = level >= 32 ? (profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) != 0
                                        : level < 31 || hasExtension("GL_ARB_compatibility");
    if (!compatible) {
        std::snprintf(line, sizeof line, "OpenGL %s has no compatibility profile", version);
        fatal(line);
    }
}

void createContext() {
    screen.context = SDL_GL_CreateContext(screen.window);
    if (!screen.context || SDL_GL_MakeCurrent(screen.window, screen.context) != 0) {
        char line[512];
        std::snprintf(line, sizeof line, "cannot create an OpenGL context: %s", SDL_GetError());
        fatal(line);
    }
    requireUsableContext();
    SDL_GL_GetDrawableSize(screen.window, &screen.drawableWidth, &screen.drawableHeight);
    sdl::makeStandInTarget();
    glViewport(0, 0, sdl::kScreenWidth, sdl::kScreenHeight);
}

void openWindow(int width, int height, Uint32 flags) {
    screen.window = SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_OPENGL | flags);
    if (!screen.window) {
        char line[512];
        std::snprintf(line, sizeof line, "cannot open a window: %s", SDL_GetError());
        fatal(line);
    }
}

// True when the display offers 1920x1080 itself; otherwise the desktop's mode is kept and the
// picture is scaled onto it.
bool displayOffersFullHd() {
    SDL_DisplayMode wanted{0, sdl::kScreenWidth, sdl::kScreenHeight, 0, nullptr};
    SDL_DisplayMode closest{};
    return SDL_GetClosestDisplayMode(0, &wanted, &closest) && closest.w == sdl::kScreenWidth &&
           closest.h == sdl::kScreenHeight;
}

} // namespace

void openScreen() {
    initVideo(nullptr);
    requestContext();
    SDL_DisplayMode desktop{};
    if (displayOffersFullHd() || SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        openWindow(sdl::kScreenWidth, sdl::kScreenHeight, SDL_WINDOW_FULLSCREEN);
    else // made at the desktop's size from the start, so its GL surface never changes size
        openWindow(desktop.w, desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    createContext();
    SDL_ShowCursor(SDL_DISABLE);
}

void openOffscreen() {
    initVideo("offscreen");
    requestContext();
    openWindow(sdl::kScreenWidth, sdl::kScreenHeight, SDL_WINDOW_HIDDEN);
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
