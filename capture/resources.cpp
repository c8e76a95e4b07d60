// The thread check starts as many threads as the software renderer does (one per core), all
// alive at once, and joins them; the address-space check compares the limit with what a capture
// was seen to map (about 1.1 GiB at its peak for a film: the renderer's thread stacks and
// code, the fluid's fields, the read-back buffers), with a margin.
#include "capture/resources.h"

#include <sys/resource.h>

#include <algorithm>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace capture {

namespace {

constexpr unsigned kMostThreadsWanted = 16;
constexpr unsigned long long kAddressSpaceMiB = 1200;

std::string threadProblem() {
    const unsigned wanted = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreadsWanted);
    std::vector<std::thread> threads;
    std::string problem;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    for (unsigned i = 0; i < wanted && problem.empty(); ++i) {
        try {
            threads.emplace_back([released] { released.wait(); });
        } catch (const std::system_error& e) {
            problem = "cannot start " + std::to_string(wanted) + " threads (" + e.code().message() +
                      "): drawing needs them; a process limit (ulimit -u) may be too low";
        }
    }
    release.set_value();
    for (std::thread& t : threads)
        t.join();
    return problem;
}

std::string addressSpaceProblem() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return "";
    const unsigned long long mib = limit.rlim_cur >> 20;
    if (mib >= kAddressSpaceMiB) return "";
    return "drawing needs about " + std::to_string(kAddressSpaceMiB) +
           " MiB of address space; the limit (ulimit -v) allows " + std::to_string(mib) + " MiB";
}

} // namespace

std::string graphicsProblem() {
    const std::string threads = threadProblem();
    return threads.empty() ? addressSpaceProblem() : threads;
}

} // namespace capture
