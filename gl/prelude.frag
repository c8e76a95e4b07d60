// Put before every fragment shader of the intro when its program is built (gl/program.h), on
// every layer; on the GL ES layer gl/es/prelude.frag comes first. What it declares every shader
// may read without declaring it:
// screen, the picture's size in pixels, which is also the size of the fluid's fields (the C++
// side's is platform::kPictureWidth x platform::kPictureHeight; a GL test holds them equal).
const vec2 screen = vec2(1920.0, 1080.0);
#line 1
