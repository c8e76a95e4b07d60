// The GPU fluid as the rest of the intro sees it: init() creates the fields and bakes the
// lettering into the obstacle field once at start-up, after the GL loader; step() advances the
// simulation by one step and draws it over the whole window, once per frame of the fluid window.
// Main thread only, with the GL context current; nothing is ever released.
#pragma once

namespace fluid {

// Creates every field and the fluid framebuffer, all zero, then bakes the obstacle field. Leaves
// the lettering program current and the window's framebuffer bound.
void init();

// One simulation step and its display; see step.h.
void step();

} // namespace fluid
