// The screen on SDL: a fullscreen 1920x1080 window, or an offscreen 1920x1080 surface, with a
// current compatibility-profile GL context (GL ES 3 for the GL ES layer). A context that cannot run
// the intro's separable fragment programs over fixed-function state stops the process with one line
// on stderr, and so does a screen on a video driver that shows nothing (SDL falls back to one when
// there is no display). The process ends without SDL's teardown, which can wait on the GL driver
// indefinitely; a switched display mode is put back first. When the X server goes away under a
// running intro, the process ends at once with one line and code 1: Xlib's own way out runs the
// exit handlers, whose teardown talks to the dead server and never returns.
#include "backend.h"
#include "platform/gl_screen.h"
#include "platform/platform.h"
#include "platform/sdl/streams.h"
#include "platform/sdl/window.h"

#include <GL/gl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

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

// SDL's video drivers that draw nowhere anyone can see.
bool showsNothing(const char* driver) {
    for (const char* invisible : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, invisible) == 0) return true;
    return false;
}

[[noreturn]] int endOnLostDisplay(void*) {
    report("the connection to the display was lost");
    std::fflush(nullptr);
    _exit(1);
}

// Installs endOnLostDisplay as Xlib's handler for a lost connection, when the video driver has
// loaded Xlib (SDL loads it at run time, so it is looked up rather than linked).
void endAtOnceOnLostDisplay() {
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (const auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler")))
        set(endOnLostDisplay);
    dlclose(xlib);
}

void initVideo(const char* driver) {
    sdl::openClosedStandardStreams();
    sdl::keepDefaultSignals();
    if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fatalWithReason("cannot open the video system");
    endAtOnceOnLostDisplay(); // from the moment there is a connection
    std::atexit(SDL_Quit);
    sdl::watchEscape();
}

#if TARVAXEN_GLES
// GL ES 3.0 or later, with the stencil buffer the caption glyphs are filled through.
void requestProfile() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}
#else
// Any version will do as long as it is a compatibility profile; the version is checked after.
void requestProfile() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}
#endif

void requestContext() {
    requestProfile();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

// A window that may change size always draws into the stand-in.
enum class StandIn { WhereSizesDiffer, Always };

void createContext(StandIn standIn = StandIn::WhereSizesDiffer) {
    screen.context = SDL_GL_CreateContext(screen.window);
    if (!screen.context || SDL_GL_MakeCurrent(screen.window, screen.context) != 0)
        fatalWithReason("cannot create an OpenGL context");
    glscreen::requireUsableContext();
    SDL_GL_GetDrawableSize(screen.window, &screen.drawableWidth, &screen.drawableHeight);
    if (standIn == StandIn::Always || screen.drawableWidth != kWidth ||
        screen.drawableHeight != kHeight)
        screen.framebuffer = glscreen::makeStandInFramebuffer();
    glViewport(0, 0, kWidth, kHeight);
}

void openWindow(int width, int height, Uint32 flags, const char* title = "") {
    screen.window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | flags);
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

// Stops the process with one line when SDL fell back to a video driver that shows nothing
// (there is no display): `what` is the picture that would not be seen, `instead` what to do.
void refuseInvisibleDriver(const char* what, const char* instead) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!showsNothing(driver)) return;
    char line[256];
    std::snprintf(line, sizeof line,
                  "no display to show %s on (SDL video driver %s): run it from a "
                  "desktop session%s",
                  what, driver, instead);
    fatal(line);
}

} // namespace

void openScreen() {
    initVideo(nullptr);
    refuseInvisibleDriver("the intro",
                          ", or make a film with tarvaxen-capture --video tarvaxen.mp4");
    requestContext();
    SDL_DisplayMode desktop{};
    if (displayOffersFullHd() || SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        openWindow(kWidth, kHeight, SDL_WINDOW_FULLSCREEN);
    else // made at the desktop's size from the start, so its GL surface never changes size
        openWindow(desktop.w, desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    createContext();
    SDL_ShowCursor(SDL_DISABLE);
    endAtOnceOnLostDisplay(); // again, should the window or context have set one of their own
}

void openOffscreen() {
    initVideo("offscreen");
    requestContext();
    openWindow(kWidth, kHeight, SDL_WINDOW_HIDDEN);
    createContext();
}

SDL_Window* sdl::openResizableWindow(const char* title, int width, int height) {
    initVideo(nullptr);
    // A driver the user chose is taken as chosen: an offscreen studio is a scripted one.
    if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); !chosen || !*chosen)
        refuseInvisibleDriver("the window", ", or choose SDL_VIDEODRIVER=offscreen for a session "
                                            "driven by commands");
    requestContext();
    openWindow(width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, title);
    createContext(StandIn::Always);
    return screen.window;
}

void sdl::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(screen.window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(screen.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    sdl::followDrawableSize();
}

void sdl::followDrawableSize() {
    SDL_GL_GetDrawableSize(screen.window, &screen.drawableWidth, &screen.drawableHeight);
}

void sdl::showPicture() {
    sdl::blitStandInToWindow();
    const sdl::PictureRect picture = sdl::pictureRect();
    glscreen::procs().bindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(picture.left, picture.bottom, picture.width, picture.height);
}

void sdl::swapWindow() {
    SDL_GL_SwapWindow(screen.window);
    glscreen::procs().bindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glViewport(0, 0, kWidth, kHeight);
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
    // Leaving fullscreen restores the desktop's mode; it is a window-system call, no GL.
    if (screen.window && (SDL_GetWindowFlags(screen.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                             SDL_WINDOW_FULLSCREEN)
        SDL_SetWindowFullscreen(screen.window, 0);
    std::fflush(nullptr);
    _exit(code);
}

void fatal(const char* message) {
    report(message);
    endProcess(1);
}

} // namespace platform
