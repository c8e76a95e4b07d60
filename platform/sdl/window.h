// A desktop window for the programs that run on SDL alone and stay open (the studio): resizable,
// with the 1920x1080 picture drawn into the stand-in framebuffer (always, whatever the window's
// size) and shown letterboxed, and room to draw over the picture on the window itself before
// it is swapped. Not part of the seam: the intro and the other backends know nothing of it.
// Main thread only; stops through fatal() where openScreen would, and also when SDL found no
// display and fell back to a driver that shows nothing, unless SDL_VIDEODRIVER chose it.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// Opens a resizable window of width x height with a current compatibility-profile context and
// the cursor shown; screenFramebuffer() is then the 1920x1080 stand-in, bound, with the viewport
// 0,0,1920,1080.
SDL_Window* openResizableWindow(const char* title, int width, int height);

// Between a window and the desktop's full screen.
void toggleFullscreen();

// Reads the window's drawable size again (after a resize), so that the letterbox follows it.
void followDrawableSize();

// Where the picture lies on the window, in drawable pixels from the bottom left.
struct PictureRect {
    int left, bottom, width, height;
};
PictureRect pictureRect();

// Scales the stand-in onto the window with black bars around it, and leaves the window's own
// framebuffer bound with the viewport on the picture, for drawing over it.
void showPicture();

// Swaps the window, then binds the stand-in again with the viewport 0,0,1920,1080.
void swapWindow();

} // namespace platform::sdl
