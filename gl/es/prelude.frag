#version 300 es
// Put before every fragment shader of the GL ES 3.0 / WebGL 2 path, at build time, so the
// shaders stay the files the compatibility path compiles. The compatibility names become:
// gl_Color the time channel as a uniform the renderer sets (T/65535 in x, as glColor3us gives
// it), gl_FragColor the one colour output, texture2D the ES sampling call. Everything is
// highp: the fluid and the path tracer need single precision, which WebGL 2 guarantees.
precision highp float;
precision highp int;
precision highp sampler2D;
uniform vec4 tarvaxen_Color;
out vec4 tarvaxen_FragColor;
#define gl_Color tarvaxen_Color
#define gl_FragColor tarvaxen_FragColor
#define texture2D texture
#line 1
