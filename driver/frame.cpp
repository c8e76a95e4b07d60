// The frame: every row of the timeline in order, later draws covering earlier ones. Each draw
// leaves program 0, identity matrices and the screen framebuffer bound behind it.
#include "driver/frame.h"

#include "driver/captions.h"
#include "driver/timeline.h"
#include "fluid/fluid.h"
#include "gl/procs.h"
#include "platform/platform.h"
#include "scenes/scenes.h"

namespace driver {
namespace {

void drawRow(const DrawnRow& row) {
    switch (row.scene) {
    case Scene::Title:
        drawFixedCue(kTitle, row.localTime);
        break;
    case Scene::Subtitle:
        drawFixedCue(kSubtitle, row.localTime);
        break;
    case Scene::Fluid:
        fluid::step(); // one step per frame drawn; it takes no time
        fluid::display();
        break;
    case Scene::Chart:
        scenes::scenePass(scenes::Program::Chart, row.localTime);
        drawChartCaptions(row.localTime);
        break;
    case Scene::FirstTextBlock:
        drawTextBlock(kFirstTextBlock, row.localTime);
        break;
    case Scene::SecondTextBlock:
        drawTextBlock(kSecondTextBlock, row.localTime);
        break;
    case Scene::Cube:
        scenes::scenePass(scenes::Program::Cube, row.localTime);
        break;
    case Scene::Credits:
        drawTextBlock(kCreditsBlock, row.localTime);
        break;
    }
}

} // namespace

void drawFrame(int t) {
    gl::BindFramebufferEXT(GL_FRAMEBUFFER, platform::screenFramebuffer());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    gl::UseProgram(0);
    const DrawnRows drawn = rowsAt(t);
    for (int i = 0; i < drawn.count; ++i)
        drawRow(drawn.rows[i]);
}

} // namespace driver
