// tarvaxen: the intro. Takes no command line, reads no file; ends on Esc or at the end of the
// timeline with exit code 0. The Linux program alone answers `--version` (one line, exit 0): the
// Windows programs have no console to print to (the small one no stdio at all), so they take no
// argument whatever they are given.
#include "driver/startup.h"

#if TARVAXEN_VERSION_OPTION
#include "tarvaxen_version.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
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
