// Program building for the modules that draw: one separable fragment-only GL program per source,
// built once at start-up and never deleted. A module lists its sources in a table, one row per
// role of its own enum class (whose last enumerator is Count), checked when it compiles, so a
// missing or misplaced source is a build error, not a draw with program 0 at run time. A row
// also names the program's samplers (sampler i reads texture unit i) and the integer uniforms
// the module sets per draw; both are bound once, when the table is built, so that no draw looks
// a name up, and a name the linked program lacks fails the build as a compile error does.
// Every source is compiled behind the shared prelude (gl/prelude.frag, on the GL ES layer after
// that layer's own), which gives every shader the picture's size.
// A running program may also put other texts of the same roles in place of a table's programs
// (rebuildPrograms), on the compatibility layer. Needs a current context and gl::load(). Main
// thread only.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

namespace gl {

inline constexpr std::size_t kMaxSamplers = 3;
inline constexpr std::size_t kMaxUniforms = 1;

// Names in a row, in order; the first null ends them.
using SamplerNames = std::array<const char*, kMaxSamplers>;
using UniformNames = std::array<const char*, kMaxUniforms>;
// Where a program keeps its uniforms, in the order of its row's names; -1 for none.
using UniformLocations = std::array<int, kMaxUniforms>;

// Builds `source` (GLSL without a version line) behind the shared prelude. A program that fails
// to compile or link is reported on stderr with `name` and the compiler's log, and returned all
// the same: a broken shader costs its own picture and nothing else.
unsigned buildProgram(const char* name, const char* source);

// For a program that linked: sets each of `samplers` to its unit and writes each of `uniforms`'
// location into `locations`. Returns the first of the names the program has no active uniform
// of (misspelt, or never read, so compiled away), or null when it has them all. Leaves the
// current program as it found it.
const char* bindNames(unsigned program, const SamplerNames& samplers, const UniformNames& uniforms,
                      UniformLocations& locations);

// Reports, as a failed build is reported, that the `name` program lacks the uniform `missing`.
void reportMissingName(const char* name, const char* missing);

// Writes what reportMissingName reports into `log` (cut to logSize - 1 bytes, ended with a zero).
void missingNameRow(const char* name, const char* missing, char* log, std::size_t logSize);

// Copies `parts` one after another into `out`, cut to size - 1 bytes and ended with a zero;
// returns the bytes written.
std::size_t copyText(char* out, std::size_t size, std::initializer_list<const char*> parts);

// True when `program` linked.
bool linked(unsigned program);

#if !TARVAXEN_GLES
// Builds `source` as buildProgram does, but reports nothing: returns the program when it links;
// otherwise deletes it, copies the compiler's log into `log` (cut to logSize - 1 bytes, ended
// with a zero) and returns 0. The compatibility layer's: the GL ES layer's programs are only
// ever built from the embedded texts.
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
    SamplerNames samplers{}; // sampler i reads texture unit i
    UniformNames uniforms{}; // set per draw through uniformLocation(role, i)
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

// How many names a row lists before its first null.
template <std::size_t N> constexpr std::size_t nameCount(const std::array<const char*, N>& names) {
    std::size_t count = 0;
    while (count < N && names[count])
        ++count;
    return count;
}

struct BuiltProgram {
    unsigned name = 0;
    UniformLocations uniforms{-1};
};

// The programs of one module's roles with their uniforms' locations, kept for the run.
template <typename Role> std::array<BuiltProgram, std::size_t(Role::Count)>& builtPrograms() {
    static std::array<BuiltProgram, std::size_t(Role::Count)> built{};
    return built;
}

// Builds every row of a module's table in order and binds its names; a row that fails either
// way is reported and keeps its program.
template <typename Role> void buildPrograms(const ProgramSources<Role>& sources) {
    for (std::size_t i = 0; i < sources.size(); ++i) {
        BuiltProgram& built = builtPrograms<Role>()[i];
        built.name = buildProgram(sources[i].name, sources[i].source);
        if (!linked(built.name)) continue;
        if (const char* missing =
                bindNames(built.name, sources[i].samplers, sources[i].uniforms, built.uniforms))
            reportMissingName(sources[i].name, missing);
    }
}

// The program of `role`; 0 until its module has built its table.
template <typename Role> unsigned program(Role role) {
    return builtPrograms<Role>()[std::size_t(role)].name;
}

// The location of uniform `slot` of `role`'s row, found when the table was built.
template <typename Role> int uniformLocation(Role role, std::size_t slot) {
    return builtPrograms<Role>()[std::size_t(role)].uniforms[slot];
}

#if !TARVAXEN_GLES
// Puts programs built from `sources` (the same roles in the same order, other texts: a source
// tree on disk, say) in place of a module's. When every row builds and has every name of its
// row, the new programs take their roles, the old ones are deleted, and true is returned. When
// one fails, what was built is deleted, every role keeps its program, and `log` holds the
// failing row's name and the compiler's log or the name the program lacks (cut to logSize - 1
// bytes).
template <typename Role>
bool rebuildPrograms(const ProgramSources<Role>& sources, char* log, std::size_t logSize) {
    std::array<BuiltProgram, std::size_t(Role::Count)> built{};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::size_t named = nameRow(sources[i].name, log, logSize);
        built[i].name = tryBuildProgram(sources[i].source, log + named, logSize - named);
        const char* missing = nullptr;
        if (built[i].name != 0)
            missing = bindNames(built[i].name, sources[i].samplers, sources[i].uniforms,
                                built[i].uniforms);
        if (missing) missingNameRow(sources[i].name, missing, log, logSize);
        if (built[i].name == 0 || missing) {
            for (std::size_t j = 0; j <= i; ++j)
                deleteProgram(built[j].name);
            return false;
        }
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        deleteProgram(builtPrograms<Role>()[i].name);
        builtPrograms<Role>()[i] = built[i];
    }
    return true;
}
#endif

} // namespace gl
