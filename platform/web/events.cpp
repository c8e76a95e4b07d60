// Input in the browser: the document's keydown events arrive between animation frames, so Esc is
// caught by a callback and kept until the next question; peeking has nothing to do.
#include "backend.h"
#include "platform/platform.h"

#include <emscripten/html5.h>

#include <cstring>

namespace platform {
namespace {

bool escapeSeen = false;

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    if (std::strcmp(event->key, "Escape") != 0) return EM_FALSE;
    escapeSeen = true;
    return EM_TRUE;
}

} // namespace

void web::watchEscape() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, onKeyDown);
}

void peekEvents() {}

bool escapePressed() {
    const bool seen = escapeSeen;
    escapeSeen = false;
    return seen;
}

} // namespace platform
