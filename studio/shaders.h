// Hot reload: the scene and fluid shaders read from a source tree, their programs rebuilt when a
// file's text changes. The tree is a checkout's root: each module's table names its folder
// (scenes/, fluid/) and each row its file, <name>.frag. The studio draws through the
// compatibility layer, which builds the files as they are; the GL ES layer's prelude plays no
// part here. A module whose texts fail to build keeps its last good programs, and its log is
// kept until its texts build again. Main thread only, with the GL context current.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace studio {

// What one look at the tree found.
struct ShaderChanges {
    bool scenesRebuilt = false;
    bool letteringChanged = false; // among the scenes' texts: the fluid's obstacles need a bake
    bool fluidRebuilt = false;
    bool failed = false; // a module's new texts do not build (or cannot be read) now
};

// One module's files and the texts its programs were last built from.
struct ModuleWatch {
    struct Stamp {
        bool present = false;
        off_t size = 0;
        long long mtimeNs = 0;
        ino_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::string label;              // as messages name it: "scenes", "fluid"
    std::vector<std::string> names; // the table's rows
    std::vector<std::string> paths;
    std::vector<std::string> built;
    std::vector<Stamp> stamps;
    std::string failure; // the log while the files' texts do not build, else ""
    // Rebuilds the module's programs from `texts`, one per row; false with the log on failure.
    bool (*rebuild)(const std::vector<std::string>& texts, std::string& log);
};

class ShaderTree {
  public:
    // The programs start as built from the embedded texts; the first look puts the tree's in
    // their place where they differ.
    explicit ShaderTree(const std::string& root);

    // Why `root` cannot serve as a shader tree, or "" when it can.
    static std::string problem(const std::string& root);

    // Looks at every file's size, time and inode and reads them when one changed; rebuilds a
    // module whose texts differ from those its programs were built from. A failure is reported
    // on stderr when it is found.
    ShaderChanges look();

    // The logs of the modules that do not build now, "" when all do.
    std::string failures() const;

  private:
    ModuleWatch scenes_, fluid_;
};

} // namespace studio
