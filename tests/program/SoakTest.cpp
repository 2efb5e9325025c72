#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/PuzzleLister.h"
#include "game/data/StageData.h"
#include "game/model/GameState.h"
#include "kit/render/Bitmap.h"
#include "kit/storage/KeyValueStore.h"
#include "kit/storage/LocalFiles.h"
#include "kit/storage/StorageFolders.h"
#include "kit/xml/XmlDocument.h"
#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using pelktest::excerpt;
using pelktest::ProgramRun;

// The soak plays in a 450 x 675 window, which shows the 640 x 960 layout units of the mid screens.
constexpr int WINDOW_WIDTH = 450;
constexpr int WINDOW_HEIGHT = 675;
constexpr double PIXELS_PER_UNIT = 450.0 / 640;
// Escape, as the game sees it: its Back key.
constexpr const char* BACK_KEY = "16777238";
// A first start reaches the faded-in title page by frame 660.
constexpr int START_UP_FRAMES = 700;
// A hibernated puzzle opens again at the next start after the title page, the resume cover fading out.
constexpr int RESUME_FRAMES = 200;

struct Box {
    double left, top, right, bottom;
};

// Where a player's finger goes, in layout units (see docs/layouts.md and the screenshots of the mid screens).
namespace places {
constexpr Box CLASSIC{165, 485, 475, 572};
constexpr Box PREMIUM{165, 657, 475, 744};
constexpr Box I_BUTTON{288, 376, 352, 440};
constexpr Box PAGE_INDICATOR{135, 880, 505, 915};
constexpr Box OPTION_CHECKS{126, 580, 166, 732};
constexpr Box CREDITS_COLUMN{60, 40, 580, 880};
constexpr Box GRID{2, 2, 528, 846};
constexpr Box PALETTE{536, 4, 636, 844};
constexpr Box HINT_BUTTON{420, 853, 480, 913};
constexpr Box RESET_BUTTON{495, 853, 555, 913};
constexpr Box HOME_BUTTON{570, 853, 630, 913};
// The hint and reset pop-ups' boxes, centred on the screen.
constexpr Box POPUP{60, 230, 580, 730};
constexpr Box SCREEN{0, 0, 639, 959};

// Thumbnail `index` (0 to 8) of a stage page: columns at x 160, 320, 480, thumbnails centred 40 over the rows'
// places at y 165, 435, 705.
Box thumbnail(int index) {
    const double x = 160 + 160 * (index % 3);
    const double y = 125 + 270 * (index / 3);
    return {x - 40, y - 65, x + 40, y + 65};
}
}  // namespace places

enum class Screen { Title, Credits, Stage, Puzzle };

// Writes a script of random touches a player could make, in the headless program's script commands, keeping a
// guess of the screen they land on so that most of them go where that screen has something to touch. The guess
// may be wrong (a puzzle solved by a random move goes back to its stage page by itself); the touches stay legal.
class SoakScript {
public:
    // On a first start the player's first puzzle is the tutorial, the one a fresh classic stage opens.
    SoakScript(std::mt19937& random, Screen start, bool isFirstStart)
        : _random(random), _screen(start), _isFirstStart(isFirstStart) {
        pickAnchor();
    }

    int frames() const { return _frames; }
    Screen screen() const { return _screen; }
    std::string text() const { return _text.str(); }

    void wait(int frames) {
        _text << "wait " << frames << "\n";
        _frames += frames;
    }
    void line(const std::string& command) { _text << command << "\n"; }

    // One player's action on the guessed screen, and the wait after it.
    void act() {
        // The guess goes into the script, for whoever reads a failed run's script.
        static constexpr const char* NAMES[] = {"title", "credits", "stage", "puzzle"};
        _text << "# " << NAMES[static_cast<int>(_screen)] << "\n";
        switch (_screen) {
            case Screen::Title: actOnTitle(); break;
            case Screen::Credits: actOnCredits(); break;
            case Screen::Stage: actOnStage(); break;
            case Screen::Puzzle: actInPuzzle(); break;
        }
    }

private:
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    bool chance(double p) { return uniform(0, 1) < p; }

    static int pixelX(double x) { return std::clamp(static_cast<int>(x * PIXELS_PER_UNIT), 0, WINDOW_WIDTH - 1); }
    static int pixelY(double y) { return std::clamp(static_cast<int>(y * PIXELS_PER_UNIT), 0, WINDOW_HEIGHT - 1); }

    void pickAnchor() {
        _anchorX = uniform(places::GRID.left, places::GRID.right);
        _anchorY = uniform(places::GRID.top, places::GRID.bottom);
    }

    void tapAt(double x, double y) {
        _text << "tap " << pixelX(x) << " " << pixelY(y) << "\n";
        _frames += 2;
    }
    void tapIn(const Box& box) { tapAt(uniform(box.left, box.right), uniform(box.top, box.bottom)); }

    // Down, a few moves a frame apart, up: a drag or a flick.
    void drag(double x, double y, double dx, double dy, int steps) {
        _text << "down " << pixelX(x) << " " << pixelY(y) << "\n";
        for (int step = 1; step <= steps; ++step) {
            _text << "wait 1\nmove " << pixelX(x + dx * step / steps) << " " << pixelY(y + dy * step / steps) << "\n";
        }
        _text << "wait 1\nup " << pixelX(x + dx) << " " << pixelY(y + dy) << "\n";
        _frames += steps + 1;
    }

    // A sideways flick across the pages: negative dx shows the next page.
    void flickPages(double dx) { drag(uniform(200, 440), uniform(150, 800), dx, uniform(-20, 20), between(4, 8)); }

    // Back on the title page quits the game, as on a phone. The guess of the screen can be wrong, so every Back
    // follows a tap where the title page has its Classic button: from the title page that opens a stage page
    // for the Back to leave; elsewhere it touches a puzzle's grid or nothing.
    void back() {
        tapIn(places::CLASSIC);
        wait(between(60, 80));
        line(std::string("key ") + BACK_KEY);
        _movesInPuzzle = 0;
    }

    void actOnTitle() {
        const double p = uniform(0, 1);
        if (p < 0.55) {
            tapIn(places::CLASSIC);
            _screen = Screen::Stage;
        } else if (p < 0.65) {
            tapIn(places::PREMIUM);
            _screen = Screen::Stage;
        } else if (p < 0.75) {
            tapIn(places::I_BUTTON);
            _screen = Screen::Credits;
        } else if (p < 0.85) {
            // No stage page lies beyond the title page until a group is chosen; the credits lie before it.
            if (chance(0.5)) {
                flickPages(uniform(150, 300));
                _screen = Screen::Credits;
            } else {
                flickPages(-uniform(150, 300));
            }
        } else {
            tapIn(places::SCREEN);
        }
        // Long enough for a page scroll to end: a touch during one is not taken.
        wait(between(70, 100));
    }

    void actOnCredits() {
        const double p = uniform(0, 1);
        if (p < 0.4) {
            tapIn(places::OPTION_CHECKS);
        } else if (p < 0.55) {
            // The column scrolls up and down.
            drag(uniform(100, 540), uniform(300, 700), uniform(-10, 10), uniform(-150, 150), between(3, 6));
        } else if (p < 0.7) {
            tapIn(places::CREDITS_COLUMN);
        } else if (p < 0.85) {
            back();
            _screen = Screen::Title;
        } else {
            flickPages(-uniform(150, 300));
            _screen = Screen::Title;
        }
        wait(between(70, 100));
    }

    void actOnStage() {
        const double p = uniform(0, 1);
        if (p < 0.65) {
            // Until the tutorial (the first place) is solved no other classic puzzle opens; the next two are
            // quick to solve, so that results get stored.
            const double which = uniform(0, 1);
            const int place = _isFirstStart && !_hasOpenedPuzzle ? 0
                              : which < 0.4                       ? 0
                              : which < 0.7                       ? between(1, 2)
                                                                  : between(0, 8);
            _hasOpenedPuzzle = true;
            tapIn(places::thumbnail(place));
            pickAnchor();
            _screen = Screen::Puzzle;
            _movesInPuzzle = 0;
            // The puzzle grows out of its thumbnail for a second.
            wait(between(70, 110));
            return;
        }
        if (p < 0.75) {
            // Towards the later stages; back from the first one lies the title page.
            if (chance(0.7)) {
                flickPages(-uniform(150, 300));
            } else {
                flickPages(uniform(150, 300));
                _screen = Screen::Title;
            }
        } else if (p < 0.82) {
            // The indicator's first icon is the title page.
            tapIn(places::PAGE_INDICATOR);
            _screen = Screen::Title;
        } else if (p < 0.9) {
            back();
            _screen = Screen::Title;
        } else {
            tapIn(places::SCREEN);
        }
        wait(between(70, 100));
    }

    void actInPuzzle() {
        ++_movesInPuzzle;
        // After twenty moves or so the player leaves; most leave by the home button, some by Back.
        if (_movesInPuzzle > 8 && chance(0.06)) {
            if (chance(0.65)) tapIn(places::HOME_BUTTON);
            else back();
            _screen = Screen::Stage;
            // The puzzle slides away and the menu comes back.
            wait(between(100, 140));
            return;
        }
        const double p = uniform(0, 1);
        if (p < 0.08) {
            // Two cells that on the menus are the Classic button and the stage page's first place: in a puzzle two
            // moves, on a menu the way into a puzzle when the guess went wrong (a locked place, a drag that turned
            // the page).
            tapIn(places::CLASSIC);
            wait(between(50, 70));
            tapIn(places::thumbnail(0));
            wait(between(70, 110));
        } else if (p < 0.75) {
            // A move: a colour from the palette (or the one picked before), then a cell. The fold spreads over the
            // following second; a player need not wait for it.
            // Most moves go to one cell with the colours in turn, as a player grows one area until it covers the
            // grid; five points along the palette reach every colour of three, four or five. The rest go anywhere.
            if (chance(0.7)) {
                _nextColour = (_nextColour + 1) % 5;
                const double slot = (places::PALETTE.bottom - places::PALETTE.top) / 5;
                tapAt(uniform(places::PALETTE.left, places::PALETTE.right),
                      places::PALETTE.top + slot * (_nextColour + uniform(0.3, 0.7)));
                wait(between(2, 12));
                tapAt(_anchorX, _anchorY);
            } else {
                if (chance(0.75)) {
                    tapIn(places::PALETTE);
                    wait(between(2, 12));
                }
                tapIn(places::GRID);
            }
            wait(between(5, 50));
        } else if (p < 0.8) {
            // A short drag across a cell or two of the grid.
            const double x = uniform(places::GRID.left + 60, places::GRID.right - 60);
            const double y = uniform(places::GRID.top + 60, places::GRID.bottom - 60);
            drag(x, y, uniform(-106, 106), uniform(-106, 106), between(2, 4));
            wait(between(15, 60));
        } else if (p < 0.88) {
            tapIn(places::HINT_BUTTON);
            wait(between(30, 60));
            popUpTouches();
        } else if (p < 0.92) {
            tapIn(places::RESET_BUTTON);
            wait(between(30, 60));
            popUpTouches();
        } else {
            tapIn(places::SCREEN);
            wait(between(10, 40));
        }
    }

    // A pop-up's buttons lie inside its box: a few taps there close it one way or another.
    void popUpTouches() {
        for (int tap = between(1, 3); tap > 0; --tap) {
            tapIn(places::POPUP);
            wait(between(20, 50));
        }
    }

    std::mt19937& _random;
    Screen _screen;
    bool _isFirstStart;
    bool _hasOpenedPuzzle = false;
    int _movesInPuzzle = 0;
    // The cell most moves of the open puzzle go to.
    double _anchorX = 0;
    double _anchorY = 0;
    int _nextColour = 0;
    int _frames = 0;
    std::ostringstream _text;
};

// One headless run in the soak's window over the storage folders under `folder`; stderr is kept per run for the
// sanitizers' reports.
ProgramRun runPelk(const fs::path& folder, const std::string& arguments, const std::string& tag) {
    return pelktest::runPelkOver(folder,
                                 "--headless --size " + std::to_string(WINDOW_WIDTH) + "x" +
                                     std::to_string(WINDOW_HEIGHT) + " " + arguments,
                                 folder / (tag + ".stderr.txt"));
}

ProgramRun runScript(const fs::path& folder, const fs::path& script, int frames, const std::string& tag) {
    return runPelk(folder, "--frames " + std::to_string(frames) + " --script '" + script.string() + "'", tag);
}

// The shipped stages, as the asset manager hands them to the lister.
void listShippedStages() {
    auto& lister = pelk::PuzzleLister::instance();
    lister.clear();
    for (const auto& entry : fs::directory_iterator(fs::path(PELK_SOURCE_DIR) / "assets" / "puzzles")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto document = kit::XmlDocument::parse(text);
        if (document.root().name() != "StageData") continue;
        auto stage = std::make_shared<pelk::StageData>();
        if (stage->initWithXML(document.root())) lister.addStageData(stage);
    }
}

struct StoreReading {
    std::map<std::string, int> bests;  // every solved puzzle's best move count
    std::vector<std::string> faults;
    int files = 0;
};

// Reads the progress folder as a start does: every file, newest first, through the progress store's reader.
StoreReading readProgress(const fs::path& folder) {
    StoreReading reading;
    kit::KeyValueStore::forgetAll();
    pelk::GameState::resetInstance();
    pelk::GameState& state = pelk::GameState::instance();
    const fs::path progress = folder / "storage" / "PELK" / "progress";
    std::vector<fs::path> files;
    if (fs::is_directory(progress)) {
        for (const auto& entry : fs::directory_iterator(progress)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.string() > b.string(); });
    bool isLatest = true;
    for (const auto& file : files) {
        ++reading.files;
        std::string error;
        const auto bytes = kit::LocalFiles::read(file, &error);
        if (!bytes) {
            reading.faults.push_back(file.filename().string() + ": " + error);
            continue;
        }
        try {
            if (state.loadBytes(*bytes, isLatest)) isLatest = false;
            else reading.faults.push_back(file.filename().string() + ": not a progress file");
        } catch (const std::exception& fault) {
            reading.faults.push_back(file.filename().string() + ": " + fault.what());
        }
    }
    for (const auto& stage : pelk::PuzzleLister::instance().stageDatas()) {
        for (const auto& puzzle : stage->puzzles) {
            if (const int best = state.isLevelDone(puzzle); best != 0) reading.bests[puzzle] = best;
        }
    }
    return reading;
}

// Random legal touches over menus and puzzles, for 10 000 frames split over three starts of the program on the
// same storage folders: the first and last end by closing the window (which hibernates an open puzzle), the middle
// one by running out of frames. Each run must exit cleanly without a sanitizer's report, leave a progress store
// that reads cleanly, and keep every best result the run before it left. PELK_SOAK_SEED picks another seed,
// PELK_SOAK_FRAMES a longer soak.
TEST(Soak, randomTouchesOverMenusAndPuzzlesKeepTheProgramSoundAndLoseNoProgress) {
    const char* seedText = std::getenv("PELK_SOAK_SEED");
    const char* framesText = std::getenv("PELK_SOAK_FRAMES");
    const unsigned seed = seedText != nullptr ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261227u;
    const int totalFrames = framesText != nullptr ? std::max(3000, std::atoi(framesText)) : 10000;
    std::printf("soak seed %u, %d frames (PELK_SOAK_SEED, PELK_SOAK_FRAMES choose others)\n", seed, totalFrames);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    const fs::path folder = fs::temp_directory_path() / ("pelk-soak-" + std::to_string(::getpid()));
    const fs::path shots = fs::path(PELK_SCREENSHOT_DIR) / "soak";
    fs::remove_all(folder);
    std::error_code ignored;
    fs::remove_all(shots, ignored);
    fs::create_directories(folder);
    fs::create_directories(shots);
    // The progress store's reader keeps its own small store: it lives beside the soak's, not in it.
    kit::StorageFolders::setPath(kit::StorageFolder::ApplicationStorage, folder / "reader");
    listShippedStages();

    constexpr int RUNS = 3;
    constexpr int SHOTS_PER_RUN = 3;
    StoreReading before;
    Screen screen = Screen::Title;
    bool isPuzzleHibernated = false;
    for (int run = 1; run <= RUNS; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const bool endsByClose = run != 2;
        const int runFrames = totalFrames / RUNS;
        // A close takes a few frames to hibernate and quit; the run may not reach its last frame.
        const int closeFrames = endsByClose ? 60 : 0;
        SoakScript script(random, isPuzzleHibernated ? Screen::Puzzle : Screen::Title, run == 1);
        script.line("# soak seed " + std::to_string(seed) + ", run " + std::to_string(run));
        script.wait(START_UP_FRAMES + (isPuzzleHibernated ? RESUME_FRAMES : 0));
        int nextShot = 1;
        while (script.frames() < runFrames - closeFrames - 200) {
            script.act();
            if (script.frames() >= nextShot * runFrames / (SHOTS_PER_RUN + 1)) {
                script.line("shot " + (shots / ("run" + std::to_string(run) + "_" + std::to_string(nextShot) +
                                                ".png")).string());
                ++nextShot;
            }
        }
        script.wait(60);
        // Its last picture; missing when the game quit before (a Back on the title page quits, as on a phone).
        const fs::path lastShot = shots / ("run" + std::to_string(run) + "_end.png");
        script.line("shot " + lastShot.string());
        if (endsByClose) script.line("close");
        screen = script.screen();
        isPuzzleHibernated = endsByClose && screen == Screen::Puzzle;

        const fs::path scriptFile = folder / ("run" + std::to_string(run) + ".script");
        std::ofstream(scriptFile) << script.text();
        const ProgramRun result = runScript(folder, scriptFile, runFrames, "run" + std::to_string(run));
        EXPECT_EQ(result.exitCode, 0) << excerpt(result.errors);
        EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << excerpt(result.errors);
        EXPECT_EQ(result.errors.find("runtime error"), std::string::npos) << excerpt(result.errors);

        const StoreReading after = readProgress(folder);
        EXPECT_TRUE(after.faults.empty()) << ::testing::PrintToString(after.faults);
        for (const auto& [puzzle, best] : before.bests) {
            const auto kept = after.bests.find(puzzle);
            if (kept == after.bests.end()) {
                ADD_FAILURE() << puzzle << ": best " << best << " lost";
            } else {
                EXPECT_LE(kept->second, best) << puzzle << " came back worse";
            }
        }
        std::printf("run %d: %d frames scripted%s, %d progress files, %zu puzzles solved, peak memory %ld MB\n", run,
                    script.frames(), fs::exists(lastShot) ? "" : " (the game quit before their end)", after.files,
                    after.bests.size(), result.peakKilobytes / 1024);
        before = after;
        if (::testing::Test::HasFailure()) break;
    }
    // A soak that never finished a puzzle would have checked no progress at all.
    EXPECT_FALSE(before.bests.empty()) << "no puzzle was solved";

    kit::StorageFolders::setPath(kit::StorageFolder::ApplicationStorage, std::nullopt);
    kit::KeyValueStore::forgetAll();
    pelk::GameState::resetInstance();
    pelk::PuzzleLister::instance().clear();
    if (::testing::Test::HasFailure()) {
        std::printf("storage, scripts and logs kept in %s\n", folder.c_str());
    } else {
        fs::remove_all(folder);
    }
}

// A frame of the headless program that never reached the driver stayed queued in it: idle on the title page the
// program grew by a quarter of a megabyte a frame. Three times the frames must leave the peak where it was.
TEST(Soak, aLongHeadlessRunKeepsItsMemory) {
    const fs::path folder = fs::temp_directory_path() / ("pelk-soak-memory-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const ProgramRun shortRun = runPelk(folder / "short", "--frames 900", "short");
    const ProgramRun longRun = runPelk(folder / "long", "--frames 2700", "long");
    EXPECT_EQ(shortRun.exitCode, 0) << excerpt(shortRun.errors);
    EXPECT_EQ(longRun.exitCode, 0) << excerpt(longRun.errors);
    std::printf("peak memory after 900 frames %ld MB, after 2700 frames %ld MB\n", shortRun.peakKilobytes / 1024,
                longRun.peakKilobytes / 1024);
    EXPECT_LT(longRun.peakKilobytes - shortRun.peakKilobytes, 64 * 1024);
    fs::remove_all(folder);
}

}  // namespace
