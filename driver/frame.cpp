// The frame: every row of the timeline in order, later draws covering earlier ones. Each draw
// leaves program 0, identity matrices and the screen framebuffer bound behind it.
#include "driver/frame.h"

#include "driver/captions.h"
#include "driver/fluid_cursor.h"
#include "driver/timeline.h"
#include "fluid/fluid.h"
#include "gl/procs.h"
#include "platform/platform.h"
#include "scenes/scenes.h"

namespace driver {
namespace {

// Runs `draw` between the observer's begin and end of `group`.
template <typename Draw> void inGroup(const PassObserver* observer, PassGroup group, Draw draw) {
    if (observer) observer->begin(group, observer->context);
    draw();
    if (observer) observer->end(group, observer->context);
}

// `t` is the frame's timeline value, the fluid's clock; the row's scene-local time is its own.
void drawRow(const DrawnRow& row, int t, const PassObserver* o) {
    const int local = row.localTime;
    switch (row.scene) {
    case Scene::Title:
        inGroup(o, PassGroup::Captions, [local] { drawFixedCue(kTitle, local); });
        break;
    case Scene::Subtitle:
        inGroup(o, PassGroup::Captions, [local] { drawFixedCue(kSubtitle, local); });
        break;
    case Scene::Fluid:
        inGroup(o, PassGroup::FluidStep, [t] { stepFluidForFrame(t); }); // the steps come due
        inGroup(o, PassGroup::FluidDisplay, [] { fluid::display(); });
        break;
    case Scene::Chart:
        inGroup(o, PassGroup::ScenePass,
                [local] { scenes::scenePass(scenes::Program::Chart, local); });
        inGroup(o, PassGroup::Captions, [local] { drawChartCaptions(local); });
        break;
    case Scene::FirstTextBlock:
        inGroup(o, PassGroup::Captions, [local] { drawTextBlock(kFirstTextBlock, local); });
        break;
    case Scene::SecondTextBlock:
        inGroup(o, PassGroup::Captions, [local] { drawTextBlock(kSecondTextBlock, local); });
        break;
    case Scene::Cube:
        inGroup(o, PassGroup::ScenePass,
                [local] { scenes::scenePass(scenes::Program::Cube, local); });
        break;
    case Scene::Credits:
        inGroup(o, PassGroup::Captions, [local] { drawTextBlock(kCreditsBlock, local); });
        break;
    }
}

} // namespace

void drawFrame(int t, const PassObserver* observer) {
    gl::BindFramebufferEXT(GL_FRAMEBUFFER, platform::screenFramebuffer());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    gl::UseProgram(0);
    const DrawnRows drawn = rowsAt(t);
    for (int i = 0; i < drawn.count; ++i)
        drawRow(drawn.rows[i], t, observer);
}

} // namespace driver
