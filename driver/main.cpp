// tarvaxen: the intro. Takes no command line, reads no file; ends on Esc or at the end of the
// timeline with exit code 0.
#include "driver/startup.h"

int main() {
    driver::runIntro();
}
