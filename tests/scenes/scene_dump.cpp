// scene_dump PROGRAM LOCAL_TIME OUT: one scene pass (chart, lettering or cube) drawn alone by the
// compatibility path into the black 1920x1080 test screen, its RGB written to OUT raw, bottom
// row first. The reference the GL ES path's frames are compared with (tests/gl).
#include "scenes_gl.h"
#include "support/gl_context.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: scene_dump chart|lettering|cube LOCAL_TIME OUT\n");
        return 2;
    }
    const char* names[] = {"chart", "lettering", "cube"};
    const scenes::Program programs[] = {scenes::Program::Chart, scenes::Program::Lettering,
                                        scenes::Program::Cube};
    int which = -1;
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(argv[1], names[i]) == 0) which = i;
    if (which < 0) {
        std::fprintf(stderr, "scene_dump: no scene %s\n", argv[1]);
        return 2;
    }
    scenetest::ensureScenes();
    testgl::clearTo(0, 0, 0);
    scenes::scenePass(programs[which], std::atoi(argv[2]));
    const auto rgb = testgl::readRGB();
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!out || std::fwrite(rgb.data(), 1, rgb.size(), out) != rgb.size() || std::fclose(out)) {
        std::fprintf(stderr, "scene_dump: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
