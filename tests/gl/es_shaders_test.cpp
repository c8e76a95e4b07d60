// The GL ES 3.0 path's shaders: every fragment shader of the intro, with the ES prelude put
// before it at build time (gl/es/prelude.frag), compiles and links against the full-screen
// triangle's vertex shader in a real GL ES 3 context (SDL's offscreen driver on Mesa, through
// EGL), and Mesa's ES compiler is as strict as the language: no implicit conversions, no
// compatibility names. The context also offers what the fluid's half-float targets need.
#include <SDL.h>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

extern const char chart_frag_es[];
extern const char lettering_frag_es[];
extern const char cube_frag_es[];
extern const char advection_frag_es[];
extern const char buoyancy_frag_es[];
extern const char divergence_frag_es[];
extern const char pressure_frag_es[];
extern const char gradient_frag_es[];
extern const char display_frag_es[];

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

// Builds the full-screen program with `fragment`: "" when it links, else what went wrong.
std::string build(const char* fragment) {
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
    if (linked) return "";
    char log[8192] = "";
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    return std::string("link: ") + (log[0] ? log : "(no log)");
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

TEST_F(EsContext, ThePreludeMakesEveryShaderBuild) {
    const struct {
        const char* name;
        const char* source;
    } shaders[] = {{"chart", chart_frag_es},       {"lettering", lettering_frag_es},
                   {"cube", cube_frag_es},         {"advection", advection_frag_es},
                   {"buoyancy", buoyancy_frag_es}, {"divergence", divergence_frag_es},
                   {"pressure", pressure_frag_es}, {"gradient", gradient_frag_es},
                   {"display", display_frag_es}};
    for (const auto& shader : shaders)
        EXPECT_EQ(build(shader.source), "") << shader.name;
}

TEST_F(EsContext, AShaderThatBreaksTheLanguageIsRefused) {
    // Without the prelude a compatibility shader is not GLSL ES: the check above can fail.
    EXPECT_NE(build("void main() { gl_FragColor = gl_Color; }"), "");
    // An implicit int to float conversion, legal in the compatibility path's GLSL.
    EXPECT_NE(build("#version 300 es\nprecision highp float;\nout vec4 c;\n"
                    "void main() { float x = 1; c = vec4(x); }"),
              "");
}

} // namespace
