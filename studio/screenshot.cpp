// The capture tool's own way of writing a still (host/png.h), hence the same bytes, into a
// claimed output (host/output.h): a fresh private file beside the name, renamed onto it whole, a
// replaced file's mode kept, and a link, device or directory under the name refused.
#include "studio/screenshot.h"

#include "host/output.h"
#include "host/png.h"

namespace studio {

std::string screenshotName(int t) {
    return "tarvaxen-" + std::to_string(t) + ".png";
}

std::string writeScreenshot(const std::string& path) {
    host::OutputFile file;
    if (const std::string problem = file.claimFile(path); !problem.empty()) return problem;
    return host::writeScreenPng(file);
}

} // namespace studio
