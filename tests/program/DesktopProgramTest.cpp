#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <initializer_list>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "ProgramRun.h"
#include "game/data/CommandChecksum.h"
#include "kit/render/Bitmap.h"

// The program as a player meets it on a desktop: the command the README gives, the start-up log, a machine
// without a display, the Debug program in a real window, a resized window, and the program installed.
namespace {

namespace fs = std::filesystem;
using namespace pelktest;

fs::path folderFor(const std::string& name) {
    return fs::temp_directory_path() / ("pelk-desktop-" + name + "-" + std::to_string(::getpid()));
}

std::string readmeText() {
    std::ifstream in(fs::path(PELK_SOURCE_DIR) / "README.md");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a log that would alarm whoever reads it.
std::string alarmingLines(const std::string& log) {
    static const std::regex alarm("refus|unknown|error", std::regex::icase);
    std::istringstream lines(log);
    std::string line, found;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, alarm)) found += line + "\n";
    }
    return found;
}

// The README's command for a machine without a display, run as it is written (the default window), shows the
// title page finished: nothing still fading in, no loading circle over Premium. The start logs no false alarm.
TEST(DesktopProgram, theReadmesHeadlessCommandShowsTheFinishedTitlePageAndTheStartLogsNoAlarm) {
    std::smatch match;
    const std::string readme = readmeText();
    ASSERT_TRUE(std::regex_search(readme, match, std::regex(R"(pelk --headless --frames (\d+) --screenshot pelk\.png)")))
        << "README gives no headless command";
    const fs::path folder = folderFor("readme");
    const fs::path shot = fs::path(PELK_SCREENSHOT_DIR) / "readme_title.png";
    fs::create_directories(shot.parent_path());
    const ProgramRun run = runPelk("--headless --frames " + match[1].str() + " --screenshot '" + shot.string() + "'", folder);
    fs::remove_all(folder);
    EXPECT_EQ(run.exitCode, 0) << excerpt(run.errors);
    EXPECT_EQ(alarmingLines(run.errors), "");

    const auto picture = kit::Bitmap::load(shot.string());
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 450);
    ASSERT_EQ(picture->height(), 800);
    // Classic's cream and Premium's gold at full strength, left of their labels; the Premium button's middle, where
    // the loading circle turns, shows the button's paper, not the circle's grey.
    EXPECT_EQ(lookOf(picture->pixelAt(120, 476)), Look::Cream) << nameOf(lookOf(picture->pixelAt(120, 476)));
    EXPECT_EQ(lookOf(picture->pixelAt(120, 588)), Look::Yellow) << nameOf(lookOf(picture->pixelAt(120, 588)));
    EXPECT_EQ(lookOf(picture->pixelAt(180, 558)), Look::Yellow) << nameOf(lookOf(picture->pixelAt(180, 558)));
    EXPECT_EQ(lookOf(picture->pixelAt(100, 50)), Look::Yellow) << nameOf(lookOf(picture->pixelAt(100, 50)));
}

// Without a display SDL would open its offscreen window and the game would run unseen until killed; the windowed
// program says why it cannot start and ends.
TEST(DesktopProgram, withoutADisplayTheWindowedProgramSaysSoAndEnds) {
    const fs::path folder = folderFor("no-display");
    const ProgramRun run =
        runPelkOver(folder, "", folder / "stderr.txt", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60");
    fs::remove_all(folder);
    EXPECT_EQ(run.exitCode, 1) << excerpt(run.errors);
    EXPECT_NE(run.errors.find("pelk: no window could be opened: "), std::string::npos) << excerpt(run.errors);
}

// Where the screen lies in a window: the layout's 640 × 960 units scaled to fit, centred.
struct Screen {
    int windowWidth;
    int windowHeight;

    double scale() const { return std::min(windowWidth / 640.0, windowHeight / 960.0); }
    // A place in layout units, in window pixels.
    std::pair<int, int> at(double x, double y) const {
        return {static_cast<int>(std::lround((windowWidth - 640 * scale()) / 2 + x * scale())),
                static_cast<int>(std::lround((windowHeight - 960 * scale()) / 2 + y * scale()))};
    }
    std::string size() const { return std::to_string(windowWidth) + "x" + std::to_string(windowHeight); }
};

// Places on the screens, in layout units (docs/layouts.md): the title square's first cell, the Classic button's
// paper left of its label and its middle; the first thumbnail's upper and lower part; the grid
// turned a quarter turn from (0, 848) at 53 a cell, so that its columns run up the screen; the palette's slot of
// a colour (3 in stage A's theme) and the bar's hint and restart buttons, whose paper lies left of their middles.
constexpr double TITLE_CELL[] = {168.35, 40.35};
constexpr double CLASSIC_PAPER[] = {192, 529};
constexpr double CLASSIC[] = {320, 529};
constexpr double FIRST_PUZZLE[] = {160, 125};
constexpr double FIRST_PUZZLE_TOP[] = {160, 80};
constexpr double FIRST_PUZZLE_BOTTOM[] = {160, 170};
std::pair<double, double> cell(int x, int y) { return {(y + 0.5) * 53, 848 - (x + 0.5) * 53}; }
std::pair<double, double> slot(int colour) { return {580, 848 - 850.0 / 3 * (colour - 0.5)}; }
constexpr double HINTS[] = {443.6, 883};
constexpr double RESTART[] = {519.2, 883};

// The pictures of the resized windows: docs/screenshots when scripts/screenshots runs this, else the build's.
fs::path resizedShot(const std::string& name) {
    const char* screens = std::getenv("PELK_SCREENS_DIR");
    const fs::path folder = screens != nullptr ? fs::path(screens) : fs::path(PELK_SCREENSHOT_DIR);
    fs::create_directories(folder);
    return folder / ("resized_" + name + ".png");
}

// A window resized on the title page, on a stage page, in a puzzle and in the middle of a move, to landscape, tiny
// and large sizes, shows the screen whole each time, scaled into the window between bars; a tap lands on what is
// drawn under it. The first puzzle is the tutorial: pick red (colour 1), then tap the blue half (columns 8 to 15).
TEST(DesktopWindow, aResizedWindowShowsTheWholeScreenScaledAndTapsLandWhereTheyAreDrawn) {
    const Screen start{450, 675}, landscape{800, 600}, tiny{300, 500}, large{1200, 1600};
    std::string script;
    auto line = [&script](const std::string& text) { script += text + "\n"; };
    auto tap = [&line](const Screen& screen, double x, double y) {
        const auto [px, py] = screen.at(x, y);
        line("tap " + std::to_string(px) + " " + std::to_string(py));
    };
    auto resize = [&line](const Screen& screen, const std::string& name) {
        line("resize " + std::to_string(screen.windowWidth) + " " + std::to_string(screen.windowHeight));
        line("wait 2");
        line("shot " + resizedShot(name).string());
    };
    line("wait 660");
    resize(landscape, "title_" + landscape.size());
    tap(landscape, CLASSIC[0], CLASSIC[1]);
    line("wait 120");
    resize(tiny, "stage_" + tiny.size());
    tap(tiny, FIRST_PUZZLE[0], FIRST_PUZZLE[1]);
    line("wait 240");
    resize(large, "puzzle_" + large.size());
    tap(large, slot(1).first, slot(1).second);
    line("wait 60");
    tap(large, cell(8, 5).first, cell(8, 5).second);
    line("shot " + resizedShot("move_start_" + large.size()).string());
    resize(landscape, "mid_move_" + landscape.size());

    const fs::path folder = folderFor("resize");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder.string() + "-script.txt";
    std::ofstream(file) << script;
    const ProgramRun run = runPelk("--headless --size " + start.size() + " --frames 1200 --script '" + file.string() + "'",
                                   folder, false);
    fs::remove(file);
    fs::remove_all(folder);
    EXPECT_EQ(run.exitCode, 0) << excerpt(run.errors);
    EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << excerpt(run.errors);

    struct Expect {
        const char* what;
        double x, y;
        Look look;
    };
    auto check = [](const std::string& name, const Screen& screen, std::initializer_list<Expect> expects) {
        SCOPED_TRACE(name);
        const auto picture = kit::Bitmap::load(resizedShot(name).string());
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->width(), screen.windowWidth);
        ASSERT_EQ(picture->height(), screen.windowHeight);
        for (const Expect& e : expects) {
            const auto [x, y] = screen.at(e.x, e.y);
            const Look look = lookOf(picture->pixelAt(x, y));
            EXPECT_EQ(look, e.look) << e.what << " at (" << x << ", " << y << ") is " << nameOf(look);
        }
        // The bars, left and right or above and below, are the table's.
        EXPECT_EQ(lookOf(picture->pixelAt(1, 1)), Look::Table);
        EXPECT_EQ(lookOf(picture->pixelAt(screen.windowWidth - 2, screen.windowHeight - 2)), Look::Table);
    };
    const auto [blueX, blueY] = cell(8, 5);
    const auto [redX, redY] = cell(7, 5);
    const auto [farX, farY] = cell(15, 9);
    const auto [cornerX, cornerY] = cell(0, 0);
    check("title_" + landscape.size(), landscape,
          {{"the title square's first cell", TITLE_CELL[0], TITLE_CELL[1], Look::Yellow},
           {"Classic", CLASSIC_PAPER[0], CLASSIC_PAPER[1], Look::Cream},
           {"the bar left of the screen", -100, 480, Look::Table}});
    check("stage_" + tiny.size(), tiny,
          {{"the first thumbnail's top", FIRST_PUZZLE_TOP[0], FIRST_PUZZLE_TOP[1], Look::Blue},
           {"the first thumbnail's bottom", FIRST_PUZZLE_BOTTOM[0], FIRST_PUZZLE_BOTTOM[1], Look::Red}});
    check("puzzle_" + large.size(), large,
          {{"the grid's far corner", farX, farY, Look::Blue},
           {"the grid's near corner", cornerX, cornerY, Look::Red},
           {"the palette's yellow", slot(3).first, slot(3).second, Look::Yellow},
           {"the palette's red", slot(1).first, slot(1).second, Look::Red},
           {"the hint button", HINTS[0] - 20, HINTS[1], Look::Cream},
           {"the restart button", RESTART[0] - 20, RESTART[1], Look::Cream}});
    // The tapped cell took red at once, the rest of its region has still to fold.
    check("move_start_" + large.size(), large,
          {{"the tapped cell", blueX, blueY, Look::Red},
           {"the region's far end", farX, farY, Look::Blue},
           {"the red half", redX, redY, Look::Red}});
    check("mid_move_" + landscape.size(), landscape,
          {{"the tapped cell", blueX, blueY, Look::Red},
           {"the grid's near corner", cornerX, cornerY, Look::Red},
           {"the palette's yellow", slot(3).first, slot(3).second, Look::Yellow},
           {"the restart button", RESTART[0] - 20, RESTART[1], Look::Cream}});
}

// An X server of our own for the length of a test, on a display number no other run of this test takes.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int attempt = 0; attempt < 20 && _pid < 0; ++attempt) {
            const int number = 90 + (::getpid() + attempt * 7) % 400;
            if (fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
            std::string program = "Xvfb", display = ":" + std::to_string(number), screen = "-screen", zero = "0",
                        size = "800x600x24", tcp = "-nolisten", protocol = "tcp";
            char* argv[] = {program.data(), display.data(), screen.data(), zero.data(), size.data(),
                            tcp.data(), protocol.data(), nullptr};
            posix_spawn_file_actions_t quiet;
            posix_spawn_file_actions_init(&quiet);
            posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid = -1;
            const int result = posix_spawnp(&pid, "Xvfb", &quiet, nullptr, argv, environ);
            posix_spawn_file_actions_destroy(&quiet);
            if (result != 0) return;
            const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
            for (int wait = 0; wait < 100 && !fs::exists(socket); ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            int status = 0;
            if (!fs::exists(socket) || waitpid(pid, &status, WNOHANG) == pid) {
                kill(pid, SIGTERM);
                waitpid(pid, &status, 0);
                continue;
            }
            _pid = pid;
            _display = display;
        }
    }
    ~VirtualDisplay() {
        if (_pid < 0) return;
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool isRunning() const { return _pid >= 0; }
    const std::string& name() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

// The Debug program the README offers, in a real window, closed as a desktop session ends it (a terminate
// signal, which reaches the game as the window's close): it ends with code 0, its leak check clean.
TEST(DesktopProgram, theDebugProgramInARealWindowEndsCleanWhenClosed) {
    const VirtualDisplay display;
    if (!display.isRunning()) GTEST_SKIP() << "no Xvfb (scripts/setup installs it)";
    const fs::path folder = folderFor("window");
    fs::remove_all(folder);
    // Leak detection on, as a player's run of the Debug program has it.
    const ProgramRun run = runPelkOver(folder, "", folder / "stderr.txt",
                                       "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=1 DISPLAY=" + display.name() +
                                           " timeout --preserve-status -s TERM 8");
    fs::remove_all(folder);
    EXPECT_EQ(run.exitCode, 0) << excerpt(run.errors);
    EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << excerpt(run.errors);
    EXPECT_EQ(run.errors.find("no window could be opened"), std::string::npos) << excerpt(run.errors);
}

// What a shell command wrote to its standard output, and its exit code.
std::pair<int, std::string> runShell(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, output};
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// scripts/install into a prefix and a desktop of our own (its data home the prefix's share/): a valid desktop
// entry with the game's icon, the game the desktop's program for pelk:// links, and the installed program, run
// with a link as the desktop would start it, reading its installed assets and taking the link's command.
TEST(DesktopInstall, scriptsInstallMakesTheGameTheDesktopsProgramForItsLinks) {
    const fs::path root = folderFor("install");
    fs::remove_all(root);
    const fs::path prefix = root / "prefix";
    const fs::path applications = prefix / "share" / "applications";
    const std::string desktop = "env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION "
                                "-u GNOME_DESKTOP_SESSION_ID HOME='" + (root / "home").string() + "' XDG_DATA_HOME='" +
                                (prefix / "share").string() + "' XDG_CONFIG_HOME='" + (root / "config").string() +
                                "' XDG_DATA_DIRS='" + (prefix / "share").string() + "' ";
    fs::create_directories(root / "home");
    const fs::path build = fs::path(PELK_PROGRAM).parent_path();
    const auto [installed, installLog] =
        runShell(desktop + "bash '" + PELK_SOURCE_DIR + "/scripts/install' --build '" + build.string() +
                 "' --prefix '" + prefix.string() + "' 2>&1");
    ASSERT_EQ(installed, 0) << installLog;

    const fs::path entry = applications / "pelk.desktop";
    const auto [valid, validation] = runShell("desktop-file-validate '" + entry.string() + "' 2>&1");
    EXPECT_EQ(valid, 0) << validation;
    std::ifstream in(entry);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Exec=\"" + (prefix / "bin" / "pelk").string() + "\" %u"), std::string::npos) << text;
    EXPECT_NE(text.find("MimeType=x-scheme-handler/pelk;"), std::string::npos) << text;
    EXPECT_NE(text.find("Icon=pelk"), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "pelk.png"));
    const auto [queried, handler] = runShell(desktop + "xdg-mime query default x-scheme-handler/pelk");
    EXPECT_EQ(queried, 0);
    EXPECT_EQ(handler, "pelk.desktop\n");

    // The installed program, away from the build tree's assets: it reads those installed beside it.
    const std::string import = "cmd.save:s.A:1";
    const std::string link = "pelk://" + import + "*" + pelk::CommandChecksum::of(import);
    const fs::path folder = root / "run";
    const ProgramRun run =
        runProgramOver(prefix / "bin" / "pelk", folder, "--headless --frames 700 '" + link + "'", root / "stderr.txt");
    EXPECT_EQ(run.exitCode, 0) << excerpt(run.errors);
    EXPECT_NE(run.errors.find("setting puzzle name: SAL1_TwoSides turns: 1"), std::string::npos) << excerpt(run.errors);
    EXPECT_NE(run.errors.find((prefix / "share" / "pelk" / "assets" / "layouts").string()), std::string::npos)
        << excerpt(run.errors);
    EXPECT_EQ(run.errors.find(std::string(PELK_SOURCE_DIR) + "/assets"), std::string::npos) << excerpt(run.errors);
    fs::remove_all(root);
}

}  // namespace
