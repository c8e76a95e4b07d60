// The fluid's fragment shader sources, embedded at build time from the .frag files beside this
// header: GLSL without a version line, each one zero-terminated string in constant storage.
#pragma once

extern const char advection_frag[];
extern const char buoyancy_frag[];
extern const char divergence_frag[];
extern const char pressure_frag[];
extern const char gradient_frag[];
extern const char display_frag[];
