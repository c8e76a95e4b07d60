// What the browser backend's files share: the Esc watch that opening the screen starts, the song's
// stop (audio.cpp), and the page's message element (report.cpp).
#pragma once

namespace platform::web {

// Starts watching the document's keys for Esc (events.cpp).
void watchEscape();

// Stops the song if it plays; the next playOnce starts it from its first frame again.
void stopSound();

// Shows `text` on the page (its #message element, when it has one) and in the console as an
// error. `replace` clears what the element showed before.
void showMessage(const char* text, bool replace);

} // namespace platform::web
