// tarvaxen-studio: the intro to work on live. Its frames, drawn by the intro's own drawFrame, in
// a resizable window with transport keys, the song following the picture, shaders reloaded from
// a source tree as they change, timings and screenshots. Parses the command line and runs the
// session (studio/session.h).
#include "driver/timeline.h"
#include "studio/session.h"
#include "studio/shaders.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#ifndef TARVAXEN_SOURCE_DIR
#error "TARVAXEN_SOURCE_DIR: the checkout the studio is built from, set by its CMakeLists.txt"
#endif

namespace {

constexpr const char* kKeys =
    "Keys: Space play/pause; Left/Right 1 s, with Shift 10 s; PgUp/PgDn previous/next scene;\n"
    "Home to 0; , and . one frame (60 fps) back/forward while paused; L loop the scene;\n"
    "H timings; S screenshot tarvaxen-<t>.png; F full screen; Esc quit.";

// A time: a timeline value as every program reads one, handed on as the plain number it reads as.
const CLI::Validator kTimelineValue(driver::checkTimelineText, "", "");

// A mistake on the command line: the one error and where to read more, not the whole usage.
std::string mistake(const CLI::App*, const CLI::Error& e) {
    return "tarvaxen-studio: " + std::string(e.what()) +
           "\ntry 'tarvaxen-studio --help' for the usage\n";
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"tarvaxen-studio: the intro with transport, hot-reloaded shaders and timings"};
    app.failure_message(mistake);
    app.footer(kKeys);
    studio::Options options;
    options.shaders = TARVAXEN_SOURCE_DIR;
    app.add_option("--at", options.at, "start at timeline value T, paused (default: play from 0)")
        ->type_name("T")
        ->check(kTimelineValue);
    app.add_option("--shaders", options.shaders,
                   "the source tree whose scenes/ and fluid/ shaders are watched and reloaded "
                   "(default: the checkout this program was built from)")
        ->type_name("DIR");
    std::string commands;
    const CLI::Option* commandsOption =
        app.add_option("--commands", commands,
                       "read commands (key names such as space, shift+right, s; at T; idle) from a "
                       "file, or - for standard input, one a line")
            ->type_name("FILE");
    CLI11_PARSE(app, argc, argv);
    if (commandsOption->count() > 0) options.commands = commands;
    if (const std::string problem = studio::ShaderTree::problem(options.shaders);
        !problem.empty()) {
        std::fprintf(stderr, "tarvaxen-studio: %s\n", problem.c_str());
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return studio::runSession(options);
}
