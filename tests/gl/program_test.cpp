// Program building: a good source links and is not reported; a broken one is reported with its
// name and the compiler's log and its program kept; a table that misses or misplaces a role
// does not compile; and a table rebuilt from other texts changes all its programs or none.
#include "gl/draw.h"
#include "gl/procs.h"
#include "gl/program.h"
#include "platform/platform.h"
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

enum class Pair { Left, Right, Count };

constexpr const char* kRed = "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }";
constexpr const char* kGreen = "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }";
constexpr const char* kBlue = "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }";
constexpr const char* kBroken = "void main() { gl_FragColor = nothing_here; }";

constexpr auto kPair = std::to_array<gl::ProgramSource<Pair>>(
    {{Pair::Left, "left", kRed}, {Pair::Right, "right", kGreen}});
static_assert(gl::oneRowPerRole(kPair));

std::array<std::uint8_t, 3> drawnBy(Pair role) {
    testgl::clearTo(0, 0, 0);
    gl::UseProgram(gl::program(role));
    gl::drawFullScreen();
    gl::UseProgram(0);
    return testgl::pixelAt(5, 5);
}

gl::ProgramSources<Pair> texts(const char* left, const char* right) {
    gl::ProgramSources<Pair> rows = kPair;
    rows[0].source = left;
    rows[1].source = right;
    return rows;
}

using Rgb = std::array<std::uint8_t, 3>;

TEST(ProgramRebuild, AFailingRowChangesNoRoleAndNamesItself) {
    testgl::ensureContext();
    gl::buildPrograms(kPair);
    const unsigned left = gl::program(Pair::Left), right = gl::program(Pair::Right);
    char log[4096];
    // The first row builds, the second does not: the first's new program goes too.
    EXPECT_FALSE(gl::rebuildPrograms(texts(kBlue, kBroken), log, sizeof log));
    EXPECT_EQ(gl::program(Pair::Left), left);
    EXPECT_EQ(gl::program(Pair::Right), right);
    EXPECT_EQ(drawnBy(Pair::Left), (Rgb{255, 0, 0}));
    const std::string text = log;
    EXPECT_EQ(text.rfind("the right shader failed to build:\n", 0), 0u) << text;
    EXPECT_NE(text.find("nothing_here"), std::string::npos) << text;
}

TEST(ProgramRebuild, TextsThatAllBuildTakeTheRolesAndTheOldProgramsGo) {
    testgl::ensureContext();
    gl::buildPrograms(kPair);
    const unsigned left = gl::program(Pair::Left), right = gl::program(Pair::Right);
    char log[4096];
    ASSERT_TRUE(gl::rebuildPrograms(texts(kBlue, kRed), log, sizeof log));
    EXPECT_EQ(drawnBy(Pair::Left), (Rgb{0, 0, 255}));
    EXPECT_EQ(drawnBy(Pair::Right), (Rgb{255, 0, 0}));
    const auto isProgram = reinterpret_cast<PFNGLISPROGRAMPROC>(platform::glProc("glIsProgram"));
    ASSERT_NE(isProgram, nullptr);
    EXPECT_FALSE(isProgram(left));
    EXPECT_FALSE(isProgram(right));
}

} // namespace
