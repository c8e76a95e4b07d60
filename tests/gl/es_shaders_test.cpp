// The GL ES 3.0 path's shaders: every fragment shader of the intro, with the ES prelude and the
// shared prelude put before it (gl/es/prelude.frag, gl/prelude.frag), compiles and links
// against the full-screen triangle's vertex shader in a real GL ES 3 context (SDL's offscreen
// driver on Mesa, through EGL), and Mesa's ES compiler is as strict as the language: no implicit
// conversions, no compatibility names. RGBA16F targets do what the fluid's fields need: signed
// values out of [0, 1] rendered and read back, and linear filtering between texels.
// The chart, lettering and cube drawn this way equal the compatibility path's passes
// (scene_dump's frames, in the folder TARVAXEN_COMPAT_FRAMES names, which CTest sets).
#include "es_shaders.h" // every shader of the fluid and the scenes, preludes first

#include <SDL.h>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The full-screen triangle of the ES path: three vertices from their index, no buffers.
constexpr const char* kFullScreenVertex = R"(#version 300 es
void main()
{
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

class EsContext : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
    }

    static void TearDownTestSuite() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    static inline SDL_Window* window = nullptr;
    static inline SDL_GLContext context = nullptr;
};

// Compiles one stage; the log when it fails.
std::string compile(GLuint shader, const char* source) {
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return "";
    char log[8192] = "";
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log[0] ? log : "(no log)";
}

// Builds the full-screen program with `fragment` into `program`: "" when it links, else what
// went wrong.
std::string build(const char* fragment, GLuint* built = nullptr) {
    const GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    const GLuint pixel = glCreateShader(GL_FRAGMENT_SHADER);
    std::string failure = compile(vertex, kFullScreenVertex);
    if (!failure.empty()) return "vertex shader: " + failure;
    failure = compile(pixel, fragment);
    if (!failure.empty()) return "fragment shader: " + failure;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, pixel);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (built) *built = program;
    if (linked) return "";
    char log[8192] = "";
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    return std::string("link: ") + (log[0] ? log : "(no log)");
}

// A 2x1 RGBA16F texture with linear filtering, attached to a new framebuffer left bound.
GLuint halfFloatTarget(GLuint* texture) {
    glGenTextures(1, texture);
    glBindTexture(GL_TEXTURE_2D, *texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, 2, 1, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *texture, 0);
    return framebuffer;
}

TEST_F(EsContext, IsGlEs3WithFloatTargets) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::strncmp(version, "OpenGL ES 3.", 12), 0) << version;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    bool floatTargets = false;
    for (GLint i = 0; i < count; ++i)
        floatTargets |= std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i)),
                                    "GL_EXT_color_buffer_float") == 0;
    EXPECT_TRUE(floatTargets);
}

// What the fluid's fields need of RGBA16F: rendered into with values outside [0, 1], read back
// as floats, and sampled with linear filtering between texels.
TEST_F(EsContext, HalfFloatFieldsHoldSignedValuesAndFilter) {
    GLuint field = 0, program = 0;
    halfFloatTarget(&field);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    ASSERT_EQ(build("#version 300 es\nprecision highp float;\nout vec4 c;\n"
                    "void main() { c = gl_FragCoord.x < 1.0 ? vec4(-2.5, 0.25, 1.5, 0.0)"
                    " : vec4(3.5, -0.75, 0.5, 0.0); }",
                    &program),
              "");
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glViewport(0, 0, 2, 1);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    float texels[8] = {};
    glReadPixels(0, 0, 2, 1, GL_RGBA, GL_FLOAT, texels);
    const float drawn[8] = {-2.5f, 0.25f, 1.5f, 0.0f, 3.5f, -0.75f, 0.5f, 0.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(texels[i], drawn[i]) << "component " << i;

    // Halfway between the two texels' centres: their mean, which nearest sampling cannot give.
    GLuint sampled = 0, sampler = 0;
    halfFloatTarget(&sampled);
    ASSERT_EQ(build("#version 300 es\nprecision highp float;\nuniform sampler2D f;\n"
                    "out vec4 c;\nvoid main() { c = texture(f, vec2(0.5, 0.5)); }",
                    &sampler),
              "");
    glBindTexture(GL_TEXTURE_2D, field);
    glUseProgram(sampler);
    glUniform1i(glGetUniformLocation(sampler, "f"), 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glReadPixels(0, 0, 2, 1, GL_RGBA, GL_FLOAT, texels);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(texels[i], (drawn[i] + drawn[4 + i]) / 2, 1e-3) << "component " << i;
}

TEST_F(EsContext, ThePreludeMakesEveryShaderBuild) {
    for (const auto& shader : embedded_shaders::kShaders)
        EXPECT_EQ(build(shader.text), "") << shader.name;
}

TEST_F(EsContext, AShaderThatBreaksTheLanguageIsRefused) {
    // Without the prelude a compatibility shader is not GLSL ES: the check above can fail.
    EXPECT_NE(build("void main() { gl_FragColor = gl_Color; }"), "");
    // An implicit int to float conversion, legal in the compatibility path's GLSL.
    EXPECT_NE(build("#version 300 es\nprecision highp float;\nout vec4 c;\n"
                    "void main() { float x = 1; c = vec4(x); }"),
              "");
}

// A scene pass as the ES path draws it: the time channel a uniform (T/65535, as glColor3us
// gives it to the compatibility path), one triangle over a 1920x1080 RGBA8 target; its RGB,
// bottom row first.
std::vector<unsigned char> esScene(const char* source, int localTime) {
    constexpr int kWidth = 1920, kHeight = 1080;
    GLuint program = 0;
    EXPECT_EQ(build(source, &program), "");
    GLuint framebuffer = 0, colour = 0, vertexArray = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glUniform4f(glGetUniformLocation(program, "tarvaxen_Color"),
                static_cast<float>(localTime) / 65535.0f, 0.0f, 0.0f, 1.0f);
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    std::vector<unsigned char> rgba(std::size_t{kWidth} * kHeight * 4), rgb;
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    return rgb;
}

std::vector<unsigned char> readFile(const char* path) {
    std::vector<unsigned char> bytes;
    if (std::FILE* in = std::fopen(path, "rb")) {
        unsigned char block[65536];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;)
            bytes.insert(bytes.end(), block, block + n);
        std::fclose(in);
    }
    return bytes;
}

// The scene pass `name` at localTime against scene_dump's frame of it.
void expectCompatFrame(std::string_view name, int localTime) {
    const char* source = nullptr;
    for (const auto& shader : embedded_shaders::kShaders)
        if (shader.name == name) source = shader.text;
    ASSERT_NE(source, nullptr) << name << " is not among the embedded shaders";
    const char* folder = std::getenv("TARVAXEN_COMPAT_FRAMES");
    if (!folder) GTEST_SKIP() << "TARVAXEN_COMPAT_FRAMES names no folder (ctest sets it)";
    const std::string path = std::string(folder) + "/compat_" + std::string(name) + "_" +
                             std::to_string(localTime) + ".rgb";
    const std::vector<unsigned char> compat = readFile(path.c_str()),
                                     es = esScene(source, localTime);
    ASSERT_EQ(compat.size(), es.size()) << path;
    // Both paths run one compiler on one rasteriser here and the time is the same float, so any
    // difference is the ES path's own; a browser's rasteriser gets a tolerance of its own.
    int differing = 0, largest = 0, lit = 0;
    for (std::size_t i = 0; i < es.size(); ++i) {
        const int d = std::abs(int(es[i]) - int(compat[i]));
        differing += d > 0;
        largest = std::max(largest, d);
        lit += compat[i] > 0;
    }
    EXPECT_GT(lit, 100000) << "the reference frame is nearly black: nothing was compared";
    EXPECT_EQ(differing, 0) << name << ": largest difference " << largest;
}

TEST_F(EsContext, TheChartEqualsTheCompatibilityPath) {
    expectCompatFrame("chart", 4000);
}

TEST_F(EsContext, TheLetteringEqualsTheCompatibilityPath) {
    expectCompatFrame("lettering", 0);
}

TEST_F(EsContext, TheCubeEqualsTheCompatibilityPath) {
    expectCompatFrame("cube", 1500);
}

} // namespace
