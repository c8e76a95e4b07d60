// Watching the shader files by polling: a stat per file per look is cheap beside a frame, and
// works on every file system and editor (those that write in place and those that rename a new
// file over the old one). A module is rebuilt only when its texts really differ.
#include "studio/shaders.h"

#include "fluid/fluid.h"
#include "gl/program.h"
#include "scenes/scenes.h"
#include "studio/overlay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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
    // No file has this stamp: the first look reads every file, and says which cannot be read.
    module.stamps.assign(module.paths.size(), ModuleWatch::Stamp{true, -1, 0, 0});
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

// The file's bytes, or why it cannot be read. Only a regular file is read: it is opened without
// waiting (a FIFO would hold the open until a writer came) and looked at before it is read.
std::string readText(const std::string& path, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    std::string why;
    if (fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        why = std::strerror(EISDIR);
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file";
    text.clear();
    char bytes[65536];
    ssize_t got = 0;
    while (why.empty() && (got = read(fd, bytes, sizeof bytes)) != 0)
        if (got > 0)
            text.append(bytes, std::size_t(got));
        else if (errno != EINTR)
            why = std::strerror(errno);
    close(fd);
    return why;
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
    for (const std::string& line : splitLines(log, std::string::npos))
        std::fprintf(stderr, "tarvaxen-studio: %s: %s\n", module.label.c_str(), line.c_str());
}

// Reads the module's texts and rebuilds it when they differ from the built ones. True when
// rebuilt; `changedRows` marks the rows whose text changed.
bool reload(ModuleWatch& module, std::vector<bool>& changedRows, ShaderChanges& changes) {
    std::vector<std::string> texts(module.paths.size());
    std::string unread; // a line for each file that cannot be read
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string why = readText(module.paths[i], texts[i]);
        if (why.empty()) continue;
        if (!unread.empty()) unread += '\n';
        unread += "cannot read " + module.paths[i] + ": " + why;
    }
    if (!unread.empty()) {
        fail(module, unread, changes);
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
