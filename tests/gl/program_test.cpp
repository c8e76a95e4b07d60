// Program building: a good source links and is not reported; a broken one is reported with its
// name and the compiler's log and its program kept; and a table that misses or misplaces a role
// does not compile.
#include "gl/program.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

enum class Two { First, Second, Count };
using Row = gl::ProgramSource<Two>;

static_assert(gl::oneRowPerRole(std::to_array<Row>({{Two::First, "a", ""},
                                                    {Two::Second, "b", ""}})));
static_assert(!gl::oneRowPerRole(std::to_array<Row>({{Two::Second, "b", ""},
                                                     {Two::First, "a", ""}})));
static_assert(!gl::oneRowPerRole(std::to_array<Row>({{Two::First, "a", ""}})));
// A fixed-size table with a row left out compiles, its last row zero: the check catches it.
static_assert(!gl::oneRowPerRole(gl::ProgramSources<Two>{{{Two::First, "a", ""}}}));

struct Build {
    unsigned program;
    std::string report;
};

Build build(const char* name, const char* source) {
    testgl::ensureContext();
    testing::internal::CaptureStderr();
    const unsigned program = gl::buildProgram(name, source);
    return {program, testing::internal::GetCapturedStderr()};
}

TEST(ProgramBuild, AGoodSourceLinksQuietly) {
    const Build red = build("red", "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }");
    EXPECT_TRUE(testgl::linked(red.program));
    EXPECT_EQ(red.report, "");
}

TEST(ProgramBuild, ABrokenSourceIsReportedByNameWithTheLogAndKept) {
    const Build broken = build("wobble", "void main() { gl_FragColor = undefined_thing; }");
    EXPECT_NE(broken.program, 0u);
    EXPECT_FALSE(testgl::linked(broken.program));
    EXPECT_NE(broken.report.find("the wobble shader failed to build"), std::string::npos)
        << broken.report;
    EXPECT_NE(broken.report.find("undefined_thing"), std::string::npos) << broken.report;
}

} // namespace
