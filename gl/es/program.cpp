// Building one program on the GL ES layer, where there are no separable fragment-only programs:
// the fragment shader (the shared prelude, which starts with the ES prelude on this layer, then
// the source) is linked with the full-screen triangle's vertex shader, which every pass of the
// intro draws with. A failed build is reported with the compiler's log and the run goes on, as
// on the compatibility layer.
#include "gl/es/program.h"

#include "gl/gl.h"
#include "gl/program.h"
#include "platform/platform.h"
#include "platform/text.h"

// gl/prelude.frag behind gl/es/prelude.frag, embedded at build time.
extern const char prelude_frag[];

namespace gl {
namespace es {
namespace {

// Three vertices from their index cover the viewport: (-1,-1), (3,-1), (-1,3).
constexpr const char* kFullScreenVertex = R"(#version 300 es
void main()
{
    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";

char logText[8192];

void reportFailure(const char* name, const char* stage, const char* log) {
    static char line[sizeof logText + 96];
    platform::report(platform::joinText(line, {"the ", name, " shader failed to build (", stage,
                                               "):\n", log[0] ? log : "(no log)"}));
}

// Compiles one stage from `texts` one after another; false (after the report) when it fails.
bool compile(GLuint shader, std::initializer_list<const char*> texts, const char* name,
             const char* stage) {
    glShaderSource(shader, static_cast<GLsizei>(texts.size()), texts.begin(), nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return true;
    logText[0] = '\0';
    glGetShaderInfoLog(shader, sizeof logText, nullptr, logText);
    reportFailure(name, stage, logText);
    return false;
}

} // namespace

unsigned linkProgram(const char* name, const char* vertexSource,
                     std::initializer_list<const char*> fragmentTexts) {
    const GLuint program = glCreateProgram();
    const GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    const bool compiled = compile(vertex, {vertexSource}, name, "vertex") &&
                          compile(fragment, fragmentTexts, name, "fragment");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // The shaders go with the program; deleting them now lets the program own them.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (!compiled) return program;
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        logText[0] = '\0';
        glGetProgramInfoLog(program, sizeof logText, nullptr, logText);
        reportFailure(name, "link", logText);
    }
    return program;
}

} // namespace es

unsigned buildProgram(const char* name, const char* source) {
    return es::linkProgram(name, es::kFullScreenVertex, {prelude_frag, source});
}

} // namespace gl
