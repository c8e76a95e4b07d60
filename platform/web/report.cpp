// Reports in the browser: the console, as errors, and the page's #message element, so a fault
// that costs a picture is seen on the page rather than as a black canvas.
#include "backend.h"
#include "platform/platform.h"
#include "platform/text.h"

#include <emscripten/emscripten.h>

namespace platform {
namespace {

EM_JS(void, showOnPage, (const char* text, int replace), {
    const line = UTF8ToString(text);
    console.error(line);
    const element = document.getElementById("message");
    if (!element) return;
    element.textContent =
        replace || !element.textContent ? line : element.textContent + "\n" + line;
    element.hidden = false;
});

} // namespace

void web::showMessage(const char* text, bool replace) {
    showOnPage(text, replace ? 1 : 0);
}

void report(const char* text) {
    static char line[8192 + 256]; // a shader build log and its heading
    web::showMessage(joinText(line, {"tarvaxen: ", text}), false);
}

} // namespace platform
