// The standard streams of a Linux program that may be started with one of them closed.
#pragma once

namespace host {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that no file the program
// opens takes the place of a standard stream (and a report is never written into it). False
// when that fails.
bool openClosedStandardStreams();

} // namespace host
