// Program building for the modules that draw: one separable fragment-only GL program per source,
// built once at start-up and never deleted. A module lists its sources in a table, one row per
// role of its own enum class (whose last enumerator is Count), checked when it compiles, so a
// missing or misplaced source is a build error, not a draw with program 0 at run time.
// Needs a current context and gl::load(). Main thread only.
#pragma once

#include <array>
#include <cstddef>

namespace gl {

// Builds `source` (GLSL without a version line). A program that fails to compile or link is
// reported on stderr with `name` and the compiler's log, and returned all the same: a broken
// shader costs its own picture and nothing else.
unsigned buildProgram(const char* name, const char* source);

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

} // namespace gl
