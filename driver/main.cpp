// tarvaxen: the intro. Takes no command line, reads no file; ends on Esc or at the end of the
// timeline with exit code 0. The Linux program alone answers `--version` (one line, exit 0), and
// refuses any other argument (one line, exit 2): the Windows programs have no console to print
// to (the small one no stdio at all), so they take no argument whatever they are given.
#include "driver/startup.h"

#if TARVAXEN_VERSION_OPTION
#include "driver/timeline.h"
#include "tarvaxen_version.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool version = argc >= 2 && std::strcmp(argv[1], "--version") == 0;
    if (argc > (version ? 2 : 1)) { // refused before anything starts or the screen switches
        std::fprintf(stderr,
                     "tarvaxen: unexpected argument %s; usage: tarvaxen (no arguments; Esc ends "
                     "the show), or tarvaxen --version\n",
                     driver::quotedText(argv[version ? 2 : 1]).c_str());
        return 2;
    }
    if (version) {
        std::printf("tarvaxen %s\n", kTarvaxenVersion);
        return 0;
    }
    driver::runIntro();
}
#else
int main() {
    driver::runIntro();
}
#endif
