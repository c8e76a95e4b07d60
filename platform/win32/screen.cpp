// The screen on Windows: the display switched to 1920x1080, a maximised pop-up of the system's
// "edit" class with a double-buffered RGBA pixel format and a GL context, the cursor hidden.
// Nothing is put back at the end; the system restores a fullscreen mode change itself when the
// process ends. A context that cannot run the intro stops the process with a message box.
#include "backend.h"
#include "platform/gl_screen.h"
#include "platform/platform.h"

namespace platform::win32 {
HDC deviceContext = nullptr;
}

namespace platform {
namespace {

using win32::deviceContext;

static_assert(sizeof(DEVMODEA) == 156, "the display-mode record the system expects");

// Only width and height are asked for: depth, refresh rate and position stay the display's.
void switchDisplayToFullHd() {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = glscreen::kWidth;
    mode.dmPelsHeight = glscreen::kHeight;
    ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
}

// A window of a predefined class needs no class or window procedure of our own; created
// maximised after the mode change, it covers the 1920x1080 screen.
HWND createWindow() {
    HWND window = CreateWindowExA(0, "edit", nullptr, WS_POPUP | WS_VISIBLE | WS_MAXIMIZE, 0, 0, 0,
                                  0, nullptr, nullptr, nullptr, nullptr);
    if (!window) fatal("cannot open a window");
    return window;
}

// Double-buffered RGBA with every buffer size left to the system; no depth or stencil is used.
void createContext(HWND window) {
    deviceContext = GetDC(window);
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DOUBLEBUFFER | PFD_SUPPORT_OPENGL;
    format.iPixelType = PFD_TYPE_RGBA;
    format.iLayerType = PFD_MAIN_PLANE;
    SetPixelFormat(deviceContext, ChoosePixelFormat(deviceContext, &format), &format);
    HGLRC context = wglCreateContext(deviceContext);
    if (!context || !wglMakeCurrent(deviceContext, context))
        fatal("cannot create an OpenGL context");
    glscreen::requireUsableContext();
}

} // namespace

void openScreen() {
    switchDisplayToFullHd();
    createContext(createWindow());
    ShowCursor(FALSE);
}

// On Windows the intro draws straight into the window's own framebuffer.
unsigned screenFramebuffer() {
    return 0;
}

// Entry points of GL 1.1 come from the system's GL library itself, not from the driver.
void* glProc(const char* name) {
    PROC proc = wglGetProcAddress(name);
    const auto value = reinterpret_cast<INT_PTR>(proc);
    if (value == 0 || value == 1 || value == 2 || value == 3 || value == -1)
        proc = GetProcAddress(GetModuleHandleA("opengl32.dll"), name);
    return reinterpret_cast<void*>(proc);
}

void present() {
    SwapBuffers(deviceContext);
}

void endProcess(int code) {
    ExitProcess(UINT(code));
}

void fatal(const char* message) {
    MessageBoxA(nullptr, message, "Tarvaxen", MB_OK | MB_ICONERROR);
    ExitProcess(1);
}

} // namespace platform
