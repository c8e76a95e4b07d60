// The scene shaders' sources, each one zero-terminated GLSL string without a version line,
// generated at build time from the .frag files beside this header. Constant data; no state.
#pragma once

// The greets chart; reads the scene-local time from the red of the current colour.
extern const char chart_frag[];

// The embossed stroke lettering baked into the obstacle field; reads no time.
extern const char lettering_frag[];

// The path-traced cube; reads the scene-local time from the red of the current colour.
extern const char cube_frag[];
