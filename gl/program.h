// Program building for the modules that draw: one separable fragment-only GL program per source,
// built once at start-up and never deleted. A module lists its sources in a table, one row per
// role of its own enum class (whose last enumerator is Count), checked when it compiles, so a
// missing or misplaced source is a build error, not a draw with program 0 at run time.
// A running program may also put other texts of the same roles in place of a table's programs
// (rebuildPrograms), on the compatibility layer. Needs a current context and gl::load(). Main
// thread only.
#pragma once

#include <array>
#include <cstddef>

namespace gl {

// Builds `source` (GLSL without a version line). A program that fails to compile or link is
// reported on stderr with `name` and the compiler's log, and returned all the same: a broken
// shader costs its own picture and nothing else.
unsigned buildProgram(const char* name, const char* source);

#if !TARVAXEN_GLES
// Builds `source` as buildProgram does, but reports nothing: returns the program when it links;
// otherwise deletes it, copies the compiler's log into `log` (cut to logSize - 1 bytes, ended
// with a zero) and returns 0. The compatibility layer's: the GL ES layer's programs are only
// ever built from the embedded texts behind its prelude.
unsigned tryBuildProgram(const char* source, char* log, std::size_t logSize);

void deleteProgram(unsigned program);

// Writes "the <name> shader failed to build:" and a line end into `log` as the start of a
// report; returns the bytes written (at most logSize - 1, a zero after them).
std::size_t nameRow(const char* name, char* log, std::size_t logSize);
#endif

template <typename Role> struct ProgramSource {
    Role role;
    const char* name; // as reports print it
    const char* source;
};

template <typename Role>
using ProgramSources = std::array<ProgramSource<Role>, std::size_t(Role::Count)>;

// True when row i of `rows` is role i, for every role: static_assert it beside the table.
template <typename Role, std::size_t N>
constexpr bool oneRowPerRole(const std::array<ProgramSource<Role>, N>& rows) {
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].role != Role(i)) return false;
    return N == std::size_t(Role::Count);
}

// The program names of one module's roles, kept for the run.
template <typename Role> std::array<unsigned, std::size_t(Role::Count)>& programNames() {
    static std::array<unsigned, std::size_t(Role::Count)> names{};
    return names;
}

// Builds every row of a module's table in order.
template <typename Role> void buildPrograms(const ProgramSources<Role>& sources) {
    for (std::size_t i = 0; i < sources.size(); ++i)
        programNames<Role>()[i] = buildProgram(sources[i].name, sources[i].source);
}

// The program of `role`; 0 until its module has built its table.
template <typename Role> unsigned program(Role role) {
    return programNames<Role>()[std::size_t(role)];
}

#if !TARVAXEN_GLES
// Puts programs built from `sources` (the same roles in the same order, other texts: a source
// tree on disk, say) in place of a module's. When every row builds, the new programs take their
// roles, the old ones are deleted, and true is returned. When one fails, what was built is
// deleted, every role keeps its program, and `log` holds the failing row's name and the
// compiler's log (cut to logSize - 1 bytes).
template <typename Role>
bool rebuildPrograms(const ProgramSources<Role>& sources, char* log, std::size_t logSize) {
    std::array<unsigned, std::size_t(Role::Count)> built{};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::size_t named = nameRow(sources[i].name, log, logSize);
        built[i] = tryBuildProgram(sources[i].source, log + named, logSize - named);
        if (built[i] == 0) {
            for (std::size_t j = 0; j < i; ++j)
                deleteProgram(built[j]);
            return false;
        }
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        deleteProgram(programNames<Role>()[i]);
        programNames<Role>()[i] = built[i];
    }
    return true;
}
#endif

} // namespace gl
