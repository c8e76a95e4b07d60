// tarvaxen-capture: renders the intro's song and frames to files, without a screen.
// Parses the command line, checks it, and hands over to exactly one mode (capture.h).
#include "capture/capture.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace {

constexpr int kTimelineEnd = 28883;

struct Options {
    std::string audio, notes, frames, out, lettering;
    int frame = -1;
    int fps = 60;
    int from = 0;
    int to = kTimelineEnd - 1;
};

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"tarvaxen-capture: renders Tarvaxen's song and frames to files, no screen needed"};
    // Any mistake on the command line prints what went wrong and then the whole usage.
    app.failure_message(CLI::FailureMessage::help);
    Options o;
    auto* modes = app.add_option_group("Modes", "exactly one of these");
    auto* audio = modes->add_option("--audio", o.audio, "the whole song as a 16-bit stereo WAV")
                      ->type_name("FILE.wav");
    auto* notes = modes->add_option("--notes", o.notes, "write every rendered note as float WAVs")
                      ->type_name("DIR");
    auto* frame = modes->add_option("--frame", o.frame, "write the frame at timeline value T")
                      ->type_name("T")
                      ->check(CLI::Range(0, kTimelineEnd));
    auto* frames =
        modes->add_option("--frames", o.frames, "write a PNG sequence at --fps")->type_name("DIR");
    auto* lettering =
        modes->add_option("--lettering", o.lettering, "write the baked lettering (obstacle field)")
            ->type_name("FILE.png");
    auto* out = app.add_option("--out", o.out, "the PNG file for --frame")->type_name("FILE.png");
    app.add_option("--fps", o.fps, "frames per second of captured time (default 60)")
        ->check(CLI::Range(1, 240));
    auto* from = app.add_option("--from", o.from, "first timeline value for --frames")
                     ->check(CLI::Range(0, kTimelineEnd));
    auto* to = app.add_option("--to", o.to, "last timeline value for --frames")
                   ->check(CLI::Range(0, kTimelineEnd));

    frame->needs(out);
    out->needs(frame);
    from->needs(frames);
    to->needs(frames);
    CLI11_PARSE(app, argc, argv);
    // Counted here rather than by the group, so that an unknown argument is reported as such.
    const std::size_t modesGiven =
        audio->count() + notes->count() + frame->count() + frames->count() + lettering->count();
    if (modesGiven != 1)
        return app.exit(CLI::RequiredError("Exactly one of --audio, --notes, --frame, --frames or "
                                           "--lettering"));

    if (!o.audio.empty()) return capture::writeSongWav(o.audio);
    if (!o.notes.empty()) return capture::writeRenderedNotes(o.notes);
    if (*lettering) return capture::writeLettering(o.lettering);
    if (*frame) return capture::writeFrame(o.frame, o.fps, o.out);
    if (o.from > o.to) {
        std::fprintf(stderr, "tarvaxen-capture: --from %d lies after --to %d\n", o.from, o.to);
        return 2;
    }
    return capture::writeFrames(o.frames, o.fps, o.from, o.to);
}
