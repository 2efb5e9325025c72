// The game's program. `pelk` opens the game's window; with --headless it runs the same game over the software
// renderer and silent audio, with both clocks stepped by hand, for tests and screenshots:
//
//   pelk --headless --frames N [--screenshot FILE] [--capture FRAME FILE]... [--size WIDTHxHEIGHT]
//        [--script FILE] [--audio-file FILE] [--frame-times FILE] [pelk://...]
//
// steps N frames of 1/60 s, writes frame FRAME (from 1) to each FILE given with --capture and the last frame to
// the --screenshot FILE, and exits 0. --audio-file writes the run's sound, mixed as a device would play it, to a
// WAV file (16-bit stereo, 44.1 kHz) over the stepped clock. It exits sooner, with the game's own code, when the game quits itself.
// --frame-times FILE writes, a line a frame, the frame's number and the CPU milliseconds the game's thread spent on
// it (the frame and the clock's turns before it, up to its swap), for scripts/bench.
// A bad argument (a count that is no whole number, a picture that could not be written) ends it with one line and
// code 2 before a window opens.
// A "pelk://" argument is a launch command, handed to the game as the phone hands it a link it was opened with.
//
// --script FILE plays input into the run, one command a line (blank lines and lines starting with '#' skipped):
//
//   wait F            step F frames (0: none); frames are stepped only here, and after the script's end until N in all
//   down X Y          the left mouse button pressed at window pixels X Y (as --size gives them, origin top left)
//   move X Y          the mouse moved there, the button held
//   up X Y            the button released there
//   tap X Y           down X Y, wait 1, up X Y, wait 1
//   key CODE          a key pressed and released, by the game's decimal key code (27 or 16777238 is Escape,
//                     the Back key; 8 Backspace; letters their upper-case codes)
//   resize W H        the window resized to W × H pixels
//   close             the window's close box clicked
//   shot FILE         the last frame stepped written to FILE as PNG
//   clipboard-save FILE   the clipboard's text written to FILE
//   clipboard-load FILE   the clipboard's text set from FILE
//
// Commands before the first wait run before the game starts, so a clipboard-load there is the clipboard text the
// game finds at launch. A headless run opens no other application: an address the game opens (the progress it
// exports) is put on the clipboard instead.
//
// Input takes the desktop's own path (an SDL event, handled by the shell as the mouse's or the keyboard's). A
// script that cannot be read, or an unknown or malformed line, ends the program with
// "pelk: script line L: <reason>" and code 2 before a window opens; a command that fails while running (a file
// that cannot be written) ends the run with code 1.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "LeakChecks.h"
#include "game/Pelk_Android.h"
#include "kit/anim/Juggler.h"
#include "kit/app/Application.h"
#include "kit/app/InputScript.h"
#include "kit/display/Stage.h"
#include "kit/render/Bitmap.h"
#include "kit/sound/SoundMixer.h"
#include "kit/sys/Desktop.h"
#include "kit/sys/HeadlessDesktop.h"
#include "kit/sys/LaunchArguments.h"
#include "kit/text/TextFonts.h"
#include "kit/time/RunLoop.h"

namespace {

struct Options {
    bool isHeadless = false;
    int frames = -1;
    std::string screenshot;
    std::map<int, std::string> captures;
    int width = 0;
    int height = 0;
    std::string launchCommand;
    std::string audioFile;
    std::optional<kit::InputScript> script;
    std::string frameTimes;
    std::string error;
};

// A count given on the command line: decimal digits only, within an int.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || text.front() == '-' || error != std::errc() || end != last) return std::nullopt;
    return value;
}

// Why a picture cannot be written to the path, found before a window opens rather than after the whole run.
std::optional<std::string> unwritable(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(path, error)) return path + " is a folder";
    const fs::path folder = fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path();
    if (!fs::is_directory(folder, error)) return "the folder " + folder.string() + " of " + path + " does not exist";
    if (::access(folder.c_str(), W_OK) != 0) return path + " cannot be written: " + std::strerror(errno);
    return std::nullopt;
}

Options readOptions(int argc, char** argv) {
    Options options;
    // The first fault is the one reported.
    const auto fail = [&options](const std::string& error) {
        if (options.error.empty()) options.error = error;
    };
    const auto picture = [&](const char* flag, const std::string& path) {
        if (auto why = unwritable(path)) fail(std::string(flag) + ": " + *why);
        return path;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        // The flag's value, or none and its usage as the fault.
        const auto value = [&](const char* usage) -> std::optional<std::string> {
            if (hasValue) return std::string(argv[++i]);
            fail(usage);
            return std::nullopt;
        };
        if (flag == "--headless") {
            options.isHeadless = true;
        } else if (flag == "--frames") {
            const auto frames = hasValue ? wholeNumber(argv[++i]) : std::nullopt;
            if (!frames) fail("--frames takes a whole number of frames, 0 to " + std::to_string(INT_MAX));
            options.frames = frames.value_or(-1);
        } else if (flag == "--screenshot") {
            if (auto path = value("--screenshot takes FILE")) options.screenshot = picture("--screenshot", *path);
        } else if (flag == "--capture") {
            if (i + 2 >= argc) {
                fail("--capture takes FRAME FILE");
                break;
            }
            const auto frame = wholeNumber(argv[++i]);
            if (!frame || *frame == 0) fail(std::string("--capture takes a frame from 1, not ") + argv[i]);
            options.captures[frame.value_or(0)] = picture("--capture", argv[++i]);
        } else if (flag == "--size") {
            if (!hasValue || std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2 ||
                options.width <= 0 || options.height <= 0) {
                fail("--size takes WIDTHxHEIGHT");
            }
        } else if (flag == "--script") {
            if (auto path = value("--script takes FILE")) {
                std::string error;
                options.script = kit::InputScript::load(*path, error);
                if (!error.empty()) fail(error);
            }
        } else if (flag == "--audio-file") {
            options.audioFile = value("--audio-file takes FILE").value_or("");
        } else if (flag == "--frame-times") {
            options.frameTimes = value("--frame-times takes FILE").value_or("");
        } else if (flag.rfind("pelk://", 0) == 0) {
            options.launchCommand = flag;
        } else {
            fail("unknown option " + flag);
        }
    }
    if (options.isHeadless && options.frames < 0) fail("--headless needs --frames N");
    if (options.script && !options.isHeadless) fail("--script needs --headless");
    if (!options.audioFile.empty() && !options.isHeadless) fail("--audio-file needs --headless");
    return options;
}

// One frame as the real loop runs it: the millisecond clock's turns in between, then the frame itself.
void stepFrame(kit::Application& app, double& clockMilliseconds) {
    constexpr double FRAME_SECONDS = 1.0 / 60;
    constexpr int TURNS = 16;
    for (int turn = 0; turn < TURNS; ++turn) {
        clockMilliseconds += FRAME_SECONDS * 1000 / TURNS;
        app.runTurn(-1);
    }
    app.runTurn(FRAME_SECONDS);
}

// The CPU time of the calling thread alone: the software renderer's own threads and other programs on the machine
// do not count.
double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

bool savePicture(const kit::Bitmap& shot, const std::string& path) {
    if (shot.savePng(path)) return true;
    std::fprintf(stderr, "pelk: the picture %s could not be written\n", path.c_str());
    return false;
}

// `firstWait` is the script's first wait, whose commands before it have run.
int runHeadless(kit::Application& app, const Options& options, kit::InputScript& script, int firstWait) {
    std::FILE* frameTimes = nullptr;
    if (!options.frameTimes.empty() && !(frameTimes = std::fopen(options.frameTimes.c_str(), "w"))) {
        std::fprintf(stderr, "pelk: cannot write %s\n", options.frameTimes.c_str());
        return 1;
    }
    double clockMilliseconds = 0;
    kit::RunLoop::instance().setClockSource([&clockMilliseconds] { return clockMilliseconds; });
    kit::Bitmap shot;
    int result = 0;
    int frame = 0;
    for (bool isFirst = true; frame < options.frames && !app.isQuitting(); isFirst = false) {
        std::string error;
        const int waited = isFirst ? firstWait : script.runToWait(app, shot, error);
        if (waited < 0) {
            std::fprintf(stderr, "pelk: %s\n", error.c_str());
            result = 1;
            break;
        }
        const int count = std::max(1, waited);
        for (int i = 0; i < count && frame < options.frames && !app.isQuitting(); ++i) {
            ++frame;
            const auto capture = options.captures.find(frame);
            const bool isCaptured = capture != options.captures.end() || frame == options.frames ||
                                    (i == count - 1 && script.needsFrame());
            app.setOnDrawn(isCaptured ? std::function<void()>([&] { shot = app.readBackBuffer(); }) : nullptr);
            const double cpuBefore = frameTimes ? threadCpuMilliseconds() : 0;
            stepFrame(app, clockMilliseconds);
            if (frameTimes) std::fprintf(frameTimes, "%d %.3f\n", frame, threadCpuMilliseconds() - cpuBefore);
            if (capture != options.captures.end() && !savePicture(shot, capture->second)) result = 1;
        }
    }
    app.setOnDrawn(nullptr);
    if (frameTimes && std::fclose(frameTimes) != 0) result = 1;
    if (!options.screenshot.empty() && !savePicture(shot, options.screenshot)) result = 1;
    if (auto code = kit::Desktop::instance().requestedExit()) result = *code;
    // Ended on the stepped clock, so the file holds exactly the frames that were run.
    if (!options.audioFile.empty() && !kit::SoundMixer::instance().stopRecording()) {
        std::fprintf(stderr, "pelk: cannot write %s\n", options.audioFile.c_str());
        result = 1;
    }
    kit::RunLoop::instance().setClockSource({});
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = readOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "pelk: %s\n", options.error.c_str());
        return 2;
    }
    if (options.isHeadless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    kit::Application::Settings settings = pelk::Pelk_Android::windowSettings();
    if (options.width > 0) {
        settings.windowWidth = options.width;
        settings.windowHeight = options.height;
    }
    // Without a display SDL would open its offscreen window: a game nobody sees, running until killed.
    settings.needsDisplay = !options.isHeadless;
    kit::Application app(settings);
    if (!app.isValid()) {
        std::fprintf(stderr, "pelk: no window could be opened: %s%s\n", app.failure().c_str(),
                     options.isHeadless ? "" : "; without a display, run: pelk --headless --frames 660");
        return 1;
    }

    pelk::keepGraphicsDriverLoaded();

    kit::InputScript noScript;
    kit::InputScript& script = options.script ? *options.script : noScript;
    int firstWait = 0;
    if (options.isHeadless) {
        kit::Desktop::instance();
        auto machine = kit::Desktop::install(nullptr);
        kit::Desktop::install(std::make_shared<kit::HeadlessDesktop>(std::move(machine)));
        // What the script does before its first wait happens before the game starts: a clipboard loaded there is
        // the one the game finds at launch.
        std::string error;
        if (!options.audioFile.empty() && !kit::SoundMixer::instance().startRecording(options.audioFile, error)) {
            std::fprintf(stderr, "pelk: %s\n", error.c_str());
            return 1;
        }
        firstWait = script.runToWait(app, kit::Bitmap(), error);
        if (firstWait < 0) {
            std::fprintf(stderr, "pelk: %s\n", error.c_str());
            return 1;
        }
    }

    if (!options.launchCommand.empty()) kit::LaunchArguments::instance().invoke({options.launchCommand});
    auto entry = std::make_shared<pelk::Pelk_Android>(app);
    app.overlay()->addChild(entry);
    int result = 0;
    if (options.isHeadless) {
        // Nobody watches a headless run: its pictures show the game alone.
        app.setShowsStatistics(false);
        // Every frame stepped is drawn, so that frame times and captures do not hang on what changed.
        app.setSkipsUnchangedFrames(false);
        result = runHeadless(app, options, script, firstWait);
    } else {
        result = app.run();
    }

    entry->removeFromParent(true);
    entry.reset();
    app.stage()->removeChildren(0, -1, true);
    kit::Juggler::instance().purge();
    kit::SoundMixer::instance().stopAll();
    kit::LaunchArguments::instance().reset();
    kit::RunLoop::instance().clear();
    kit::TextFonts::instance().clear();
    return result;
}
