// What the song render asks of the system (platform/thread.h, platform/memory.h): a team of
// workers that runs every worker number once, as many as asked and no more than the limit; large
// buffers that come zero, stay usable after a range is handed back and keep what lies outside
// the range's whole pages.
#include "platform/memory.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

struct Team {
    std::atomic<int> runs[platform::kMaxWorkers + 1];
};

void countRun(void* context, int worker) {
    static_cast<Team*>(context)->runs[worker].fetch_add(1);
}

TEST(RenderServices, WorkersRunOnceEachUpToTheLimit) {
    const struct {
        int asked, expected;
    } rows[] = {{1, 1}, {2, 2}, {5, 5}, {platform::kMaxWorkers + 1, platform::kMaxWorkers}};
    for (const auto& row : rows) {
        Team team{};
        platform::runWorkers(countRun, &team, row.asked);
        for (int w = 0; w <= platform::kMaxWorkers; ++w)
            EXPECT_EQ(team.runs[w].load(), w < row.expected ? 1 : 0)
                << "worker " << w << " of " << row.asked << " asked";
    }
    EXPECT_GE(platform::processorCount(), 1);
}

TEST(RenderServices, LargeBuffersComeZeroAndOutliveAHandBack) {
    constexpr std::size_t kBytes = (std::size_t{5} << 20) + 123; // not a whole number of pages
    auto* bytes = static_cast<unsigned char*>(platform::reserveLarge(kBytes));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % 64, 0u);
    for (std::size_t i = 0; i < kBytes; i += 997)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    EXPECT_EQ(bytes[kBytes - 1], 0);
    std::memset(bytes, 0x5a, kBytes);
    // From the middle of one page to the middle of another: the partial pages at either end
    // keep their bytes.
    platform::handBack(bytes + 100, kBytes - 200);
    EXPECT_EQ(bytes[99], 0x5a);
    EXPECT_EQ(bytes[kBytes - 100], 0x5a);
    std::memset(bytes, 0x3c, kBytes); // still writable everywhere
    for (std::size_t i = 0; i < kBytes; i += 997)
        ASSERT_EQ(bytes[i], 0x3c) << "byte " << i;
}

} // namespace
