// The standard streams of a Linux program that may be started with one of them closed: the
// intro, the studio and the capture tool all take them first, before any file is opened.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::sdl {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that no file the program
// opens later (a font, the display's socket, an output) takes the place of a standard stream and
// a report is never written into it. open gives the lowest free descriptor, so each closed one
// is taken in turn. False when that fails.
inline bool openClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (open("/dev/null", O_RDWR) != fd) return false;
    }
    return true;
}

} // namespace platform::sdl
