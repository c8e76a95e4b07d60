// What the page's program (web/page.cpp) asks of the browser's screen beyond the platform seam,
// which only this backend can give: the canvas's WebGL context made ready again after the
// browser lost it and gave it back. Main thread only.
#pragma once

namespace platform::web {

// Prepares the context that openScreen made, after a loss and its restoration, as openScreen
// prepared it (extensions, viewport); the GL objects are the caller's to build again. Stops the
// show with a sentence on the page if the context no longer offers what the show needs.
void restoreScreen();

} // namespace platform::web
