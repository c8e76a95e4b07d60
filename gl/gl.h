// The GL declarations for code above the platform seam: the base GL interface and the
// prototypes of the entry points fetched by name (gl/procs.h). Includes no system header of its
// own; on Windows it supplies the two macros the GL header would otherwise take from it. The GL
// ES layer (TARVAXEN_GLES) takes GL ES 3.0's header instead, whose functions are all linked
// directly.
#pragma once

#if TARVAXEN_GLES
#include <GLES3/gl3.h>
#else
#if defined(_WIN32) && !defined(APIENTRY)
#define APIENTRY __stdcall
#endif
#if defined(_WIN32) && !defined(WINGDIAPI)
#define WINGDIAPI __declspec(dllimport)
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
