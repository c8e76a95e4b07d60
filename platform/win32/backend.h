// What the Win32 backend's files share: the window's device context, on which the GL context
// and the caption font live. Set once by openScreen(); main thread only.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform::win32 {

extern HDC deviceContext;

} // namespace platform::win32
