/*
 * Reads the argument words from left to right into a CommandLine, then checks the options against
 * each other. Each word goes through a chain of comparisons, and an option with a value takes the
 * next word through lambdas that also advance the loop's index. The first problem ends the parse,
 * so the caller gets either a full set of options or one message. Conflicts are tested after the
 * loop, so they are found whichever option came first.
 */
#include "app/command_line.hpp"

#include <charconv>
#include <cmath>

namespace outrigger {
namespace {

// The whole text must be the number: "60" passes, while "60x" stops short of the end and fails.
// Empty text, a leading space or plus sign, and a value out of the type's range fail as well.
// "60x" still writes 60 to out, so out counts only when the result is true.
template <class Number>
bool parseNumber(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end;
}

// A replay takes what it replaces from its recording.
Status checkReplayOptions(const CommandLine& options) {
    // Stands before the early return below because it concerns recording, with or without a
    // replay.
    if (!options.record.empty() && !options.screenshot.empty())
        return fail("--record keeps the input of play; a screenshot takes none");
    if (options.replay.empty()) return Status::success();
    if (!options.record.empty()) return fail("--record and --replay: use one of them");
    if (!options.scene.empty())
        return fail("--replay plays the scene its recording names; --scene is not taken with it");
    // dt and the size have defaults, so their values cannot show whether the user typed them; the
    // flags can. An explicit --size 1280x720 is refused here although it equals the default.
    if (options.dtGiven) return fail("--replay gives every frame its recorded length; --dt is not taken with it");
    if (options.sizeGiven) return fail("--replay plays on its recorded screen; --size is not taken with it");
    if (options.askQuit) return fail("--replay starts as its recording did; --ask-quit is not taken with it");
    // parseCommandLine has already refused a script with neither --headless nor --screenshot, so
    // the case caught here is a scripted replay drawn to a screenshot.
    if (!options.script.empty() && !options.headless)
        return fail("--replay with a script of prints runs with --headless only");
    // --frames passes with a replay: a screenshot uses it to choose the recorded frame to stop at.
    return Status::success();
}

}  // namespace

// One string literal, so the caller has nothing to free. The defaults in the text are written by
// hand: a change to the size or frame length in CommandLine must be repeated here.
const char* commandLineUsage() {
    return "usage: outrigger [--headless] [--scene NAME|PATH] [--frames N] [--dt SECONDS]\n"
           "                 [--script FILE] [--settings PATH] [--fullscreen] [--screenshot FILE.png]\n"
           "                 [--size WIDTHxHEIGHT] [--ask-quit] [--ad-settings FILE] [--quality low|medium|high]\n"
           "                 [--shader-cache FOLDER] [--mark-first-frame]\n"
           "                 [--record FILE | --replay FILE]\n"
           "  --headless        run with no window and no sound device\n"
           "  --fullscreen      the window fills the screen\n"
           "  --screenshot FILE render offscreen (no display needed) for --frames frames (default 60),\n"
           "                    write the last one to FILE as a PNG and exit\n"
           "  --size WxH        the window's, the screenshot's or the headless screen's size in pixels\n"
           "                    (default 1280x720)\n"
           "  --ask-quit        start with the question to quit open (Escape or the back key asks it)\n"
           "  --scene           a scene of the scene list, or a scene file\n"
           "  --frames N        frames to run (headless; default 60, or up to the script's last frame)\n"
           "  --dt SECONDS      length of every frame (headless; default 1/60)\n"
           "  --script FILE     timed actions to run, with --headless or --screenshot (docs/scenarios.md)\n"
           "  --settings PATH   the settings store (default: the user's data folder)\n"
           "  --ad-settings FILE how the simulated ad networks behave (default: assets/ads/ad_simulation.json;\n"
           "                    docs/ads.md)\n"
           "  --shader-cache FOLDER where the built shader programs are kept (default: shader-cache beside\n"
           "                    the settings store)\n"
           "  --mark-first-frame print \"first frame\" on the output once the first frame is done\n"
           "  --record FILE     write the input of the run to FILE as it is played (docs/replay.md)\n"
           "  --replay FILE     play a recording back, in the window, with --headless or --screenshot\n"
           "  --quality LEVEL   the graphics quality for this run: low, medium or high (default: the stored\n"
           "                    GraphicsQuality, else chosen from the device)\n";
}

// The list must begin after the program's name, which would be refused as an unknown argument. An
// option given twice keeps its last value. --help only sets its flag, so a bad word after it still
// fails the parse.
Result<CommandLine> parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The word after the option, which must not be an option itself.
        auto value = [&]() -> Result<std::string> {
            // With "--scene --headless" this reports that --scene needs a value, instead of
            // looking for a scene called "--headless". A single dash passes, so "--dt -1" gets as
            // far as the range check and is refused there.
            if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0)
                return fail(argument + " needs a value");
            // Moves the loop's own index, so the value is not read again as an option: with the
            // option at 0, the value is word 1 and the loop goes on at 2.
            return arguments[++i];
        };
        // Writes out only once there is a value; a failure leaves the field as it was.
        auto into = [&](std::string& out) -> Status {
            Result<std::string> text = value();
            if (!text) return text.failure();
            out = std::move(text).value();
            return Status::success();
        };
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--scene") {
            if (Status read = into(options.scene); !read) return read.failure();
        } else if (argument == "--script") {
            if (Status read = into(options.script); !read) return read.failure();
        } else if (argument == "--settings") {
            if (Status read = into(options.settings); !read) return read.failure();
        } else if (argument == "--ad-settings") {
            if (Status read = into(options.adSettings); !read) return read.failure();
        } else if (argument == "--shader-cache") {
            if (Status read = into(options.shaderCache); !read) return read.failure();
        } else if (argument == "--mark-first-frame") {
            options.markFirstFrame = true;
        } else if (argument == "--fullscreen") {
            options.fullscreen = true;
        } else if (argument == "--screenshot") {
            if (Status read = into(options.screenshot); !read) return read.failure();
        } else if (argument == "--record") {
            if (Status read = into(options.record); !read) return read.failure();
        } else if (argument == "--replay") {
            if (Status read = into(options.replay); !read) return read.failure();
        } else if (argument == "--ask-quit") {
            options.askQuit = true;
        } else if (argument == "--size") {
            const Result<std::string> text = value();
            if (!text) return text.failure();
            const std::size_t cross = text->find('x');
            int width = 0, height = 0;
            // "800x600" splits at 3 into 800 and 600; "800x600x2" leaves "600x2" for the height,
            // which parseNumber refuses. The npos test comes first so that the substr calls below
            // it work on a real position. Width and height stay local until both are in range.
            if (cross == std::string::npos || !parseNumber(text->substr(0, cross), width) ||
                !parseNumber(text->substr(cross + 1), height) || width < 64 || height < 64 || width > 8192 ||
                height > 8192)
                return fail("--size: \"" + *text + "\" is not WIDTHxHEIGHT in pixels (64 to 8192 each)");
            options.width = width;
            options.height = height;
            options.sizeGiven = true;
        } else if (argument == "--quality") {
            const Result<std::string> text = value();
            if (!text) return text.failure();
            options.quality = parseGraphicsQuality(*text);
            if (!options.quality) return fail("--quality: \"" + *text + "\" is not low, medium or high");
        } else if (argument == "--frames") {
            const Result<std::string> text = value();
            if (!text) return text.failure();
            long frames = 0;
            // "2.5" is refused because parsing stops at the point. Zero is accepted here; a
            // screenshot raises it to one frame.
            if (!parseNumber(*text, frames) || frames < 0)
                return fail("--frames: \"" + *text + "\" is not a whole number of frames");
            options.frames = frames;
        } else if (argument == "--dt") {
            const Result<std::string> text = value();
            if (!text) return text.failure();
            float dt = 0.0f;
            // from_chars accepts "nan" and "inf". A NaN is neither <= 0 nor > 1, so without
            // isfinite it would get through as a frame length.
            if (!parseNumber(*text, dt) || !std::isfinite(dt) || dt <= 0.0f || dt > 1.0f)
                return fail("--dt: \"" + *text + "\" is not a frame length in seconds (0 < dt <= 1)");
            options.dt = dt;
            options.dtGiven = true;
        } else {
            // There are no positional arguments: a stray word, such as a scene name without
            // --scene, ends here.
            return fail("unknown argument \"" + argument + "\"");
        }
    }
    if (options.headless && !options.screenshot.empty())
        return fail("--screenshot draws a picture and --headless draws nothing: use one of them");
    if (!options.script.empty() && !options.headless && options.screenshot.empty())
        return fail("--script plays a scenario with --headless or --screenshot FILE.png, not in a window");
    // Comes after the script check above, on which the script test in checkReplayOptions relies.
    if (Status replay = checkReplayOptions(options); !replay) return replay.failure();
    return options;
}

}  // namespace outrigger
