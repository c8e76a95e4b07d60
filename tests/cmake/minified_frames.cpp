// minified_frames original|minified: the intro's graphics start-up on the headless context,
// then the program table rebuilt from the shaders as written or as minified and the fluid
// fields made and baked again with it, so both runs take the same steps; then frames at fixed
// timeline values: the title, three fluid steps, the chart and the cube. Prints one line per
// frame: t, lit pixels and a hash of its RGB bytes. Exit 1 when a program does not link.
#include "driver/frame.h"
#include "driver/startup.h"
#include "fluid/fluid.h"
#include "gl/procs.h"
#include "scenes/scenes.h"
#include "shader_pairs.h"
#include "support/gl_context.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// 2938, 2944 and 2950 are frames of a 60 fps run: one fluid step each.
constexpr int kTimes[] = {600, 2938, 2944, 2950, 12000, 23500};

// True when every program of the module's table linked; names those that did not.
template <typename Role> bool allLinked(const gl::ProgramSources<Role>& table) {
    bool linked = true;
    for (const auto& row : table) {
        GLint status = GL_FALSE;
        gl::GetProgramiv(gl::program(row.role), GL_LINK_STATUS, &status);
        if (!status) {
            std::printf("the %s program did not link\n", row.name);
            linked = false;
        }
    }
    return linked;
}

// Rebuilds the module's programs from its sources as written or as minified.
template <typename Role> bool rebuild(const gl::ProgramSources<Role>& table, bool minifiedShaders) {
    gl::buildPrograms(minifiedShaders ? minified::sources(table) : table);
    return allLinked(table);
}

} // namespace

int main(int argc, char** argv) {
    const bool minifiedShaders = argc == 2 && std::strcmp(argv[1], "minified") == 0;
    if (argc != 2 || (!minifiedShaders && std::strcmp(argv[1], "original") != 0)) {
        std::fprintf(stderr, "usage: minified_frames original|minified\n");
        return 2;
    }
    testgl::ensureContext();
    driver::startGraphics();
    const bool fluidLinked = rebuild(fluid::programSources(), minifiedShaders);
    if (!rebuild(scenes::programSources(), minifiedShaders) || !fluidLinked) return 1;
    fluid::init();
    for (int t : kTimes) {
        driver::drawFrame(t);
        const std::vector<std::uint8_t> rgb = testgl::readRGB();
        long lit = 0;
        std::uint64_t hash = 14695981039346656037u; // FNV-1a
        for (std::size_t i = 0; i < rgb.size(); ++i) {
            if (i % 3 == 0) lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
            hash = (hash ^ rgb[i]) * 1099511628211u;
        }
        std::printf("t %d lit %ld hash %016llx\n", t, lit, static_cast<unsigned long long>(hash));
    }
    return 0;
}
