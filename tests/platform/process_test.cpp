// The process side of the seam: Esc seen as "down now or pressed since the last query", and
// the two ways the process ends (a failure reported in one line, or a chosen exit code), neither
// waiting on library teardown.
#include "platform/platform.h"
#include "support/gl_context.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

void pushEscape(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    event.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&event);
}

TEST(Escape, APressBetweenTwoQueriesIsReportedOnce) {
    testgl::ensureContext();
    EXPECT_FALSE(platform::escapePressed());
    pushEscape(SDL_KEYDOWN);
    pushEscape(SDL_KEYUP);
    platform::peekEvents();
    EXPECT_TRUE(platform::escapePressed());
    EXPECT_FALSE(platform::escapePressed());
}

// The line names the program that failed: this test's, not the intro's or the capture tool's.
TEST(ProcessEnd, FatalWritesOneLineAndFails) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(platform::fatal("no usable context"), ::testing::ExitedWithCode(1),
                "^platform_process_test: no usable context\n$");
}

TEST(ProcessEnd, EndProcessExitsWithTheGivenCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(platform::endProcess(5), ::testing::ExitedWithCode(5), "");
}

// The library teardown that runs at a normal exit can wait on the GL driver for as long as it
// likes; the end of the intro must not. The handler stands in for that teardown.
TEST(ProcessEnd, EndProcessFlushesOutputButRunsNoTeardown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::setvbuf(stderr, nullptr, _IOFBF, 4096);
            std::atexit([] { std::fputs(" and teardown", stderr); });
            std::fputs("last words", stderr);
            platform::endProcess(5);
        },
        ::testing::ExitedWithCode(5), "^last words$");
}

} // namespace
