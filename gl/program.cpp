// What program building shares between the layers: binding a linked program's names to their
// units and locations, and the report of a name it lacks, worded as a failed build's.
#include "gl/program.h"

#include "gl/procs.h"
#include "platform/platform.h"

namespace gl {
namespace {

// These are the middle and end of the missing-name report. missingNameRow puts the program's name
// before the first and the uniform after it.
constexpr const char* kMissingName = " shader failed to build:\nthe program has no active uniform ";
constexpr const char* kMissingWhy = " (misspelt in its table, or never read by the shader)";

} // namespace

// Starts at GL_FALSE so the result is false unless the query reports GL_TRUE.
bool linked(unsigned program) {
    GLint status = GL_FALSE;
    GetProgramiv(program, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

const char* bindNames(unsigned program, const SamplerNames& samplers, const UniformNames& uniforms,
                      UniformLocations& locations) {
    // Uniform1i sets uniforms of the program in use, so the current one is saved here and restored
    // before returning.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    UseProgram(program);
    const char* missing = nullptr;
    for (std::size_t unit = 0; unit < nameCount(samplers); ++unit) {
        const GLint at = GetUniformLocation(program, samplers[unit]);
        // Only the first missing name is kept. A location of -1 still goes to Uniform1i, which GL
        // ignores.
        if (at < 0 && !missing) missing = samplers[unit];
        Uniform1i(at, static_cast<GLint>(unit));
    }
    // Filled first so that slots past the row's last name hold -1.
    locations.fill(-1);
    for (std::size_t slot = 0; slot < nameCount(uniforms); ++slot) {
        locations[slot] = GetUniformLocation(program, uniforms[slot]);
        if (locations[slot] < 0 && !missing) missing = uniforms[slot];
    }
    UseProgram(static_cast<GLuint>(current));
    return missing;
}

// Each byte is written only while at + 1 < size, so the ending zero always fits. For example, size
// 4 with parts "ab" and "cd" writes "abc" and returns 3. Size 0 writes nothing.
std::size_t copyText(char* out, std::size_t size, std::initializer_list<const char*> parts) {
    std::size_t at = 0;
    for (const char* part : parts)
        for (; *part && at + 1 < size; ++part)
            out[at++] = *part;
    if (size > 0) out[at] = '\0';
    return at;
}

void missingNameRow(const char* name, const char* missing, char* log, std::size_t logSize) {
    copyText(log, logSize, {"the ", name, kMissingName, missing, kMissingWhy});
}

// Builds the line in 256 bytes, so copyText cuts a longer report.
void reportMissingName(const char* name, const char* missing) {
    char line[256];
    missingNameRow(name, missing, line, sizeof line);
    platform::report(line);
}

} // namespace gl
