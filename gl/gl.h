// The GL declarations for code above the platform seam: the base GL interface and the
// prototypes of the entry points fetched by name (gl/procs.h). Includes no system header of its
// own; on Windows it supplies the two macros the GL header would otherwise take from it.
#pragma once

#if defined(_WIN32) && !defined(APIENTRY)
#define APIENTRY __stdcall
#endif
#if defined(_WIN32) && !defined(WINGDIAPI)
#define WINGDIAPI __declspec(dllimport)
#endif
#include <GL/gl.h>
#include <GL/glext.h>
