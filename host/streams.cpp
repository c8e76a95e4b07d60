// open gives the lowest free descriptor: each closed one is taken in turn.
#include "host/streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace host {

bool openClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (open("/dev/null", O_RDWR) != fd) return false;
    }
    return true;
}

} // namespace host
