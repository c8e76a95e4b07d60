// What drawing needs of the process before any work starts: threads and address space. The
// software GL renderer starts threads of its own and, when the system refuses them, waits
// forever; under a small address-space limit it fails deep inside with a misleading error.
// Both are asked for up front so that a capture that cannot draw says why in one line.
#pragma once

#include <string>

namespace capture {

// "" when a few threads can be started and the address-space limit (ulimit -v) leaves room to
// draw, otherwise what is missing, in one line.
std::string graphicsProblem();

} // namespace capture
