// Reports on Windows through the process's standard error handle, without the C library: a
// program started from a console or with redirected output shows the line there; a program
// started from the desktop has no such handle, and the write fails quietly.
#include "backend.h"
#include "platform/platform.h"

namespace platform {
namespace {

void write(HANDLE to, const char* text, DWORD length) {
    DWORD written = 0;
    WriteFile(to, text, length, &written, nullptr);
}

} // namespace

void report(const char* text) {
    const HANDLE to = GetStdHandle(STD_ERROR_HANDLE);
    constexpr char kName[] = "tarvaxen: "; // the one program of this platform
    write(to, kName, sizeof kName - 1);
    write(to, text, static_cast<DWORD>(lstrlenA(text)));
    write(to, "\n", 1);
}

} // namespace platform
