// The bad-shader program, run by fault_page.html: opens the canvas as the page does and builds
// one fragment shader that does not compile (broken.frag) through the GL layer, as the intro
// builds its own; the run goes on, and the page posts what it said (page_faults.sh wants the
// compiler's log in the console and on the page, not a silent black canvas).
#include "gl/procs.h"
#include "gl/program.h"
#include "platform/platform.h"

#include <emscripten/emscripten.h>

extern const char broken_frag[];

namespace {

EM_JS(void, tellPageReady, (), {
    if (Module["tarvaxenReady"]) Module["tarvaxenReady"]();
});

} // namespace

int main() {
    platform::openScreen();
    gl::load();
    gl::buildProgram("broken", broken_frag);
    tellPageReady();
    emscripten_exit_with_live_runtime();
}
