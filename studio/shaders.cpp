// Watching the shader files by polling: a stat per file per look is cheap beside a frame, and
// works on every file system and editor (those that write in place and those that rename a new
// file over the old one). A module is rebuilt only when its texts really differ.
#include "studio/shaders.h"

#include "fluid/fluid.h"
#include "gl/program.h"
#include "scenes/scenes.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace studio {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLogBytes = 16384;

template <typename Role>
bool rebuildRole(const std::vector<std::string>& texts, std::string& log,
                 const gl::ProgramSources<Role>& embedded) {
    gl::ProgramSources<Role> sources = embedded;
    for (std::size_t i = 0; i < sources.size(); ++i)
        sources[i].source = texts[i].c_str();
    static char text[kLogBytes];
    const bool built = gl::rebuildPrograms(sources, text, sizeof text);
    log = built ? "" : text;
    return built;
}

template <typename Role>
ModuleWatch watch(const std::string& root, const char* folder,
                  const gl::ProgramSources<Role>& embedded,
                  bool (*rebuild)(const std::vector<std::string>&, std::string&)) {
    ModuleWatch module;
    module.label = folder;
    for (const gl::ProgramSource<Role>& row : embedded) {
        module.names.push_back(row.name);
        module.paths.push_back(
            (fs::path(root) / folder / (std::string(row.name) + ".frag")).string());
        module.built.push_back(row.source);
    }
    module.stamps.resize(module.paths.size());
    module.rebuild = rebuild;
    return module;
}

bool rebuildScenes(const std::vector<std::string>& texts, std::string& log) {
    return rebuildRole(texts, log, scenes::programSources());
}

bool rebuildFluid(const std::vector<std::string>& texts, std::string& log) {
    return rebuildRole(texts, log, fluid::programSources());
}

ModuleWatch::Stamp stampOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec, st.st_ino};
}

// The file's bytes, or false when it cannot be read.
bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return !in.bad();
}

// True when a file's stamp moved since the last look; the stamps are brought up to date.
bool stampsMoved(ModuleWatch& module) {
    bool moved = false;
    for (std::size_t i = 0; i < module.paths.size(); ++i) {
        const ModuleWatch::Stamp now = stampOf(module.paths[i]);
        moved = moved || !(now == module.stamps[i]);
        module.stamps[i] = now;
    }
    return moved;
}

void fail(ModuleWatch& module, const std::string& log, ShaderChanges& changes) {
    changes.failed = true;
    if (log == module.failure) return;
    module.failure = log;
    std::fprintf(stderr, "tarvaxen-studio: %s: %s\n", module.label.c_str(), log.c_str());
}

// Reads the module's texts and rebuilds it when they differ from the built ones. True when
// rebuilt; `changedRows` marks the rows whose text changed.
bool reload(ModuleWatch& module, std::vector<bool>& changedRows, ShaderChanges& changes) {
    std::vector<std::string> texts(module.paths.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!readText(module.paths[i], texts[i])) {
            fail(module, "cannot read " + module.paths[i], changes);
            return false;
        }
    changedRows.assign(texts.size(), false);
    bool differ = false;
    for (std::size_t i = 0; i < texts.size(); ++i)
        differ = differ || (changedRows[i] = texts[i] != module.built[i]);
    std::string log;
    if (differ && !module.rebuild(texts, log)) {
        fail(module, log, changes);
        return false;
    }
    if (!module.failure.empty() || differ) std::printf("reloaded %s\n", module.label.c_str());
    std::fflush(stdout);
    module.failure.clear();
    if (differ) module.built = texts;
    return differ;
}

} // namespace

ShaderTree::ShaderTree(const std::string& root)
    : scenes_(watch(root, scenes::kShaderFolder, scenes::programSources(), rebuildScenes)),
      fluid_(watch(root, fluid::kShaderFolder, fluid::programSources(), rebuildFluid)) {}

std::string ShaderTree::problem(const std::string& root) {
    for (const char* folder : {scenes::kShaderFolder, fluid::kShaderFolder})
        if (std::error_code ec; !fs::is_directory(fs::path(root) / folder, ec))
            return root + " has no " + folder + "/ folder of shaders (--shaders names a checkout)";
    return "";
}

ShaderChanges ShaderTree::look() {
    ShaderChanges changes;
    std::vector<bool> rows;
    if (stampsMoved(scenes_) && reload(scenes_, rows, changes)) {
        changes.scenesRebuilt = true;
        changes.letteringChanged = rows[std::size_t(scenes::Program::Lettering)];
    }
    if (stampsMoved(fluid_) && reload(fluid_, rows, changes)) changes.fluidRebuilt = true;
    changes.failed = !scenes_.failure.empty() || !fluid_.failure.empty();
    return changes;
}

std::string ShaderTree::failures() const {
    return scenes_.failure + (scenes_.failure.empty() || fluid_.failure.empty() ? "" : "\n") +
           fluid_.failure;
}

} // namespace studio
