// Program building: a good source links and is not reported; a broken one is reported with its
// name and the compiler's log and its program kept; a table that misses or misplaces a role
// does not compile; a row's samplers read the units of their places in the row and its
// uniforms are found when it is built, and a name the program lacks is reported as a failed
// build; the shared prelude's picture size is the C++ side's; and a table rebuilt from other
// texts changes all its programs or none.
#include "gl/draw.h"
#include "gl/procs.h"
#include "gl/program.h"
#include "platform/platform.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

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

TEST(ProgramBuild, ThePreludeGivesEveryShaderThePicturesSize) {
    const std::string source = "void main() { gl_FragColor = screen == vec2(" +
                               std::to_string(platform::kPictureWidth) + ".0, " +
                               std::to_string(platform::kPictureHeight) +
                               ".0) ? vec4(0.0, 1.0, 0.0, 1.0) : vec4(1.0, 0.0, 0.0, 1.0); }";
    const Build sized = build("sized", source.c_str());
    ASSERT_TRUE(testgl::linked(sized.program)) << sized.report;
    testgl::clearTo(0, 0, 0);
    gl::UseProgram(sized.program);
    gl::drawFullScreen();
    gl::UseProgram(0);
    EXPECT_EQ(testgl::pixelAt(5, 5), (std::array<std::uint8_t, 3>{0, 255, 0}));
}

// One texel of `rgb` on texture unit `unit`.
unsigned texelOnUnit(int unit, std::array<std::uint8_t, 3> rgb) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    gl::ActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    gl::ActiveTexture(GL_TEXTURE0);
    return texture;
}

enum class Bound { Mix, Count };

// Declares First before Second, but its row puts Second on unit 0 and First on unit 1; red
// comes from First, green from Second, blue is Pass / 4.
constexpr const char* kMix = R"(uniform sampler2D First;
uniform sampler2D Second;
uniform int Pass;
void main()
{
    vec2 c = vec2(0.5);
    gl_FragColor = vec4(texture2D(First, c).r, texture2D(Second, c).g, float(Pass) / 4.0, 1.0);
})";

gl::ProgramSources<Bound> mixRows(const char* first, const char* second, const char* pass) {
    return {{{Bound::Mix, "mix", kMix, {second, first}, {pass}}}};
}

// Draws the mix with Pass 3, red 200 on unit 1 and green 100 on unit 0, through the table's
// bindings alone.
std::array<std::uint8_t, 3> drawMix() {
    const unsigned unit0 = texelOnUnit(0, {0, 100, 0}), unit1 = texelOnUnit(1, {200, 0, 0});
    testgl::clearTo(0, 0, 0);
    gl::UseProgram(gl::program(Bound::Mix));
    gl::Uniform1i(gl::uniformLocation(Bound::Mix, 0), 3);
    gl::drawFullScreen();
    gl::UseProgram(0);
    glDeleteTextures(1, &unit0);
    glDeleteTextures(1, &unit1);
    return testgl::pixelAt(5, 5);
}

TEST(ProgramBindings, SamplersReadTheirRowsUnitsAndUniformsAreFoundAtBuild) {
    testgl::ensureContext();
    testing::internal::CaptureStderr();
    gl::buildPrograms(mixRows("First", "Second", "Pass"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(drawMix(), (std::array<std::uint8_t, 3>{200, 100, 191}));
}

// A name the linked program has no active uniform of: misspelt, or declared and never read.
TEST(ProgramBindings, ANameTheProgramLacksIsReportedAsAFailedBuild) {
    testgl::ensureContext();
    const std::pair<gl::ProgramSources<Bound>, const char*> cases[] = {
        {mixRows("Frist", "Second", "Pass"), "Frist"},
        {mixRows("First", "Secnod", "Pass"), "Secnod"},
        {mixRows("First", "Second", "Pas"), "Pas"},
    };
    for (const auto& [rows, missing] : cases) {
        testing::internal::CaptureStderr();
        gl::buildPrograms(rows);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find("the mix shader failed to build:\n"), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("no active uniform ") + missing), std::string::npos)
            << report;
    }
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

TEST(ProgramRebuild, ANameTheNewProgramLacksChangesNoRoleAndIsNamed) {
    testgl::ensureContext();
    gl::buildPrograms(mixRows("First", "Second", "Pass"));
    const unsigned mix = gl::program(Bound::Mix);
    const int passAt = gl::uniformLocation(Bound::Mix, 0);
    char log[4096];
    EXPECT_FALSE(gl::rebuildPrograms(mixRows("First", "Second", "Passes"), log, sizeof log));
    EXPECT_EQ(gl::program(Bound::Mix), mix);
    EXPECT_EQ(gl::uniformLocation(Bound::Mix, 0), passAt);
    EXPECT_EQ(drawMix(), (std::array<std::uint8_t, 3>{200, 100, 191}));
    const std::string text = log;
    EXPECT_EQ(text.rfind("the mix shader failed to build:\n", 0), 0u) << text;
    EXPECT_NE(text.find("no active uniform Passes"), std::string::npos) << text;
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
