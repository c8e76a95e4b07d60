// tarvaxen-capture: renders the intro's song and frames to files, without a screen.
// Parses the command line, checks it, and hands over to exactly one mode (capture.h), with
// SIGINT, SIGTERM, SIGHUP and SIGPIPE turned into a stop the modes look for. A closed standard
// stream is first taken by /dev/null, so that no output file lands on it.
#include "capture/capture.h"
#include "capture/interrupt.h"
#include "capture/resources.h"
#include "capture/video.h"
#include "driver/timeline.h"
#include "host/output.h"
#include "platform/sdl/streams.h"
#include "tarvaxen_version.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kTimelineEnd = driver::kTimelineEndUnits;
constexpr int kSheetEvery = 1000;

// Said after the options in the usage.
constexpr const char* kOutputRules =
    "Each output is written beside its final name and renamed onto it when complete: an error,\n"
    "Ctrl-C, SIGTERM or SIGHUP (which stop the capture at the next frame; a second one stops it\n"
    "at once) leaves nothing under the name. A name may hold a regular file, which is replaced\n"
    "with its mode kept, or nothing. --frames and --notes write into a new or empty folder.";

// A path option's check: an empty path names nothing to write.
const CLI::Validator
    kPath([](std::string& path) { return path.empty() ? std::string("the path is empty") : ""; },
          "", "PATH");

// A number option's check before its range: decimal digits only, as the usage shows them (the
// parser alone would also take 0x10 or 1e2).
const CLI::Validator kDecimal(
    [](std::string& text) {
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == text.npos;
        return digits ? std::string() : host::shown(text) + " is not a whole decimal number";
    },
    "", "");

// A time: a timeline value as every program reads one, handed on as the plain number it reads as.
const CLI::Validator kTimelineValue(driver::checkTimelineText, "", "");

// A mistake on the command line: the one error and where to read more, not the whole usage.
std::string mistake(const CLI::App*, const CLI::Error& e) {
    return "tarvaxen-capture: " + std::string(e.what()) +
           "\ntry 'tarvaxen-capture --help' for the usage\n";
}

// "--" ends the options, and is never an option's value: an option just before it that still
// waits for its value takes the argument after it (`--lettering -- -name.png`), and anything
// further is an argument out of place. Returns the arguments as the parser is to read them.
std::vector<std::string> endOfOptions(const CLI::App& app, std::vector<std::string> args) {
    const auto end = std::find(args.begin() + 1, args.end(), "--");
    if (end == args.end()) return args;
    const std::size_t at = static_cast<std::size_t>(end - args.begin());
    const std::string& before = args[at - 1];
    const bool longOption =
        at >= 2 && before.rfind("--", 0) == 0 && before.find('=') == before.npos;
    const CLI::Option* waiting = longOption ? app.get_option_no_throw(before) : nullptr;
    if (!waiting || waiting->get_type_size() <= 0) return args;
    if (at + 1 == args.size()) { // nothing to take: the option's value is missing
        args.erase(end);
        return args;
    }
    args[at - 1] += "=" + args[at + 1];
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    return args;
}

struct Options {
    std::string audio, notes, frames, out, lettering, video, sheet;
    int frame = -1;
    int fps = 60;
    int from = 0;
    int to = kTimelineEnd - 1;
    int every = kSheetEvery;
};

} // namespace

int main(int argc, char** argv) {
    if (!platform::sdl::openClosedStandardStreams()) return 1; // with nowhere to say so
    CLI::App app{"tarvaxen-capture: renders Tarvaxen's song and frames to files, no screen needed"};
    app.failure_message(mistake);
    app.footer(kOutputRules);
    app.set_version_flag("--version", std::string("tarvaxen-capture ") + kTarvaxenVersion,
                         "print the version and end");
    Options o;
    auto* modes = app.add_option_group("Modes", "exactly one of these");
    auto* audio = modes->add_option("--audio", o.audio, "the whole song as a 16-bit stereo WAV")
                      ->type_name("FILE.wav")
                      ->check(kPath);
    auto* notes = modes->add_option("--notes", o.notes, "write every rendered note as float WAVs")
                      ->type_name("DIR")
                      ->check(kPath);
    auto* frame = modes->add_option("--frame", o.frame, "write the frame at timeline value T")
                      ->type_name("T")
                      ->check(kTimelineValue);
    auto* frames = modes->add_option("--frames", o.frames, "write a PNG sequence at --fps")
                       ->type_name("DIR")
                       ->check(kPath);
    auto* video =
        modes->add_option("--video", o.video, "a 1080p film with the song at --fps (ffmpeg)")
            ->type_name("FILE.mp4")
            ->check(kPath);
    auto* sheet = modes
                      ->add_option("--contact-sheet", o.sheet,
                                   "labelled stills every --every units in one picture")
                      ->type_name("FILE.png")
                      ->check(kPath);
    auto* lettering =
        modes->add_option("--lettering", o.lettering, "write the baked lettering (obstacle field)")
            ->type_name("FILE.png")
            ->check(kPath);
    auto* out = app.add_option("--out", o.out, "the PNG file for --frame")
                    ->type_name("FILE.png")
                    ->check(kPath);
    app.add_option("--fps", o.fps,
                   "frames per second of captured time for --frames and --video, 1 to 240 "
                   "(default 60); the fluid is the show's at every frame's time whatever the rate")
        ->check(kDecimal)
        ->check(CLI::Range(1, 240));
    auto* from = app.add_option("--from", o.from, "first timeline value (--frames, --video, sheet)")
                     ->check(kTimelineValue);
    auto* to = app.add_option("--to", o.to, "last timeline value (--frames, --video, sheet)")
                   ->check(kTimelineValue);
    auto* every = app.add_option("--every", o.every, "timeline units between stills (default 1000)")
                      ->check(kDecimal)
                      ->check(CLI::Range(50, kTimelineEnd));

    frame->needs(out);
    out->needs(frame);
    every->needs(sheet);
    std::vector<std::string> args = endOfOptions(app, {argv, argv + argc});
    std::vector<char*> parsed;
    for (std::string& arg : args)
        parsed.push_back(arg.data());
    CLI11_PARSE(app, static_cast<int>(parsed.size()), parsed.data());
    // Counted here rather than by the group, so that an unknown argument is reported as such.
    const std::size_t modesGiven = audio->count() + notes->count() + frame->count() +
                                   frames->count() + video->count() + sheet->count() +
                                   lettering->count();
    if (modesGiven != 1)
        return app.exit(CLI::RequiredError("Exactly one of --audio, --notes, --frame, --frames, "
                                           "--video, --contact-sheet or --lettering"));
    const bool stretch = *frames || *video || *sheet;
    if ((*from || *to) && !stretch)
        return app.exit(
            CLI::RequiresError(*from ? "--from" : "--to", "--frames, --video or --contact-sheet"));
    if (o.from > o.to)
        return app.exit(CLI::ValidationError(
            "--from", std::to_string(o.from) + " lies after --to " + std::to_string(o.to)));

    capture::InterruptScope interrupts;
    host::clearDeadTempFolders(capture::kTempPrefix);
    if (!*audio && !*notes)
        if (const std::string problem = capture::graphicsProblem(); !problem.empty())
            return capture::fail(problem);
    if (*audio) return capture::writeSongWav(o.audio);
    if (*notes) return capture::writeRenderedNotes(o.notes);
    if (*lettering) return capture::writeLettering(o.lettering);
    if (*frame) return capture::writeFrame(o.frame, o.out);
    if (*video) return capture::writeVideo(o.video, o.fps, o.from, o.to);
    if (*sheet) return capture::writeContactSheet(o.sheet, o.every, o.from, o.to);
    return capture::writeFrames(o.frames, o.fps, o.from, o.to);
}
