// The seam between the intro and the operating system: the few services the intro asks of a
// platform (a fullscreen GL screen, caption glyphs, a clock, input, audio, the end of the
// process). Each backend folder (win32/, sdl/, web/) implements all of it; nothing above the
// seam includes a system header or knows which backend runs. In the browser (web/) there is no
// process to end: the page's show stands for it (see endProcess).
// Every function is called from the main thread only. None allocates after start-up.
#pragma once

#include <cstdint>

namespace platform {

// The picture's size in pixels: the screen's every backend opens, the framebuffer that stands
// for it, and the fluid's fields. The shaders read the same size from gl/prelude.frag.
constexpr int kPictureWidth = 1920;
constexpr int kPictureHeight = 1080;

// Switches the display to 1920x1080, opens the fullscreen window with a current
// compatibility-profile GL context and hides the cursor. Stops the process through fatal()
// when there is no display to show it on or no usable GL context can be had; a refused mode
// change is not fatal. In the browser: a WebGL 2 context on the page's canvas with a 1920x1080
// drawing buffer, an 8-bit stencil buffer and EXT_color_buffer_float, or a message on the page.
void openScreen();

// Opens a 1920x1080 GL context without a screen (capture tool and tests, which are built on
// Linux only: the SDL backend alone offers it). Framebuffer screenFramebuffer() then stands for
// the window; it is left bound with the viewport at 0,0,1920,1080. Stops through fatal() when no
// context.
void openOffscreen();

// The framebuffer that plays the window's part: 0 where the window is 1920x1080, otherwise an
// offscreen 1920x1080 framebuffer that present() scales onto the window. Code that returns to
// drawing on "the window" binds this name, never 0 itself.
unsigned screenFramebuffer();

// Fills display lists base .. base+127 with the caption font's glyphs for codes 0-127: filled
// flat outlines in z = 0, em square 1.0, each list ending with its advance translation.
// A missing font face leaves the closest substitute's glyphs; no glyphs at all is not fatal.
void buildGlyphLists(unsigned base);

// The address of a GL entry point by name, or null when the context does not offer it.
void* glProc(const char* name);

// The system's millisecond counter; wraps modulo 2^32. In the browser, the AudioContext's time
// while the song plays in it, so that the clock started after playOnce is the song's.
std::uint32_t milliseconds();

// Shows the finished frame.
void present();

// Looks at the window system's pending events without acting on any.
void peekEvents();

// True when Esc is down or was pressed since the last call.
bool escapePressed();

// Starts playing `frames` interleaved 16-bit stereo frames at 44,100 Hz once, from the first
// frame, the last kEndFadeFrames of them fading to silence as end_fade.h says, then silence; and
// returns as soon as the device has taken the first frame, so that a clock started next runs
// with the song. The buffer must outlive the process and is only read. No device: no sound.
void playOnce(const std::int16_t* samples, std::uint32_t frames);

// Ends the process at once with `code`, waiting on no teardown. Nothing is stopped or released
// first; output written so far is flushed, and a backend may put a switched display mode back.
// In the browser it ends the show instead: the song stops, the page is told `code` (and offers a
// replay after 0), and control goes back to the page's event loop.
[[noreturn]] void endProcess(int code);

// Reports one line to the user (stderr, or a message box where there is no console) and ends
// the process with a non-zero code.
[[noreturn]] void fatal(const char* message);

// Writes `text` and a line end to the standard error stream, where there is one; the run goes
// on. For problems that cost a picture but not the run, such as a shader that fails to build.
void report(const char* text);

} // namespace platform
