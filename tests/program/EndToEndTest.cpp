#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "game/PlatformAndroid.h"
#include "game/data/CommandChecksum.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/data/ResumeData.h"
#include "game/data/StageData.h"
#include "game/data/ThemeData.h"
#include "game/model/GameState.h"
#include "kit/render/Bitmap.h"
#include "kit/storage/LocalFiles.h"
#include "kit/storage/StorageFolders.h"
#include "kit/time/RunLoop.h"
#include "kit/xml/XmlDocument.h"

// The real program played through its input script, as a player would play it, over two installations; after
// each step the files it stored are read back with the game's own readers.
namespace {

using namespace pelktest;

// The window shows 640 × 960 layout units at 450 × 675 pixels.
constexpr int WINDOW_WIDTH = 450;
constexpr int WINDOW_HEIGHT = 675;
constexpr double PIXELS_PER_UNIT = WINDOW_WIDTH / 640.0;

struct Spot {
    int x;
    int y;
};

Spot atUnits(double x, double y) {
    return {static_cast<int>(std::lround(x * PIXELS_PER_UNIT)), static_cast<int>(std::lround(y * PIXELS_PER_UNIT))};
}

// Where things lie, in layout units at 640 × 960 (docs/layouts.md; assets/layouts/iphone).
namespace place {

// Start-up: the splash logo's blue top-left quarter, in window pixels as the start-up layer is measured; the
// title square (117.8–522.2 × −10.2–394.2) has four cells a side, the first one yellow.
const Spot SPLASH_LOGO = {100, 190};
const Spot TITLE_FIRST_CELL = atUnits(117.8 + 404.4 / 8, -10.2 + 404.4 / 8);

// Title page: the Classic button's and the "i" button's middles, and the Classic button's paper left of its label.
const Spot CLASSIC = atUnits(320, 529);
const Spot CLASSIC_PAPER = atUnits(192, 529);
const Spot INFO = atUnits(320, 408);

// Stage page: places in columns 160, 320, 480 and rows 165, 435, 705; the thumbnail's middle 38 × 1.05 above,
// or `down` units below that.
Spot puzzle(int index, double down = 0) {
    return atUnits(160 + 160 * (index % 3), 165 + 270 * (index / 3) - 38 * 1.05 + down);
}

// The upper or lower part of a thumbnail.
Spot puzzleTop(int index) { return puzzle(index, -45); }
Spot puzzleBottom(int index) { return puzzle(index, 45); }
// The gold upper point of a place's result diamond, hung below its slot (as measured at this size).
Spot result(int index) { return atUnits(150 + 160 * (index % 3), 228 + 270 * (index / 3)); }

// Puzzle screen: the grid turned a quarter turn from (0, 848), 53 a cell, so its columns run up the screen.
Spot cell(int x, int y) { return atUnits((y + 0.5) * 53, 848 - (x + 0.5) * 53); }
// The palette strip runs up from y 848, 850 long, one slot per theme colour; its circle is at x 580.
Spot colour(int colour, int themeColours) { return atUnits(580, 848 - 850.0 / themeColours * (colour - 0.5)); }
// The bar at (194, 847) × 1.2: its 60-unit buttons at x 413.6 (hints) and 489.2 (restart), y 847.
const Spot HINTS = atUnits(443.6, 883);
const Spot RESTART = atUnits(519.2, 883);
// The hint menu's box, 520 tall, is centred: its "Show new hint" button 315 below the box's top, mid-screen.
const Spot NEW_HINT = atUnits(320, (960 - 520) / 2.0 + 315);

// The options page's check boxes: the column starts at x 60, its boxes one box side (57.6) in and 57.6 wide; the
// rows are where the page's flow of lines puts them at this size.
const Spot MUSIC = atUnits(146.4, 597);
const Spot MUSIC_IN_PUZZLES = atUnits(146.4, 656);
const Spot SOUND_FX = atUnits(146.4, 713);
// A tick's green stroke crosses 7 units below its box's middle; an empty box is cream there.
Spot tick(Spot box) { return {box.x, box.y + static_cast<int>(std::lround(7 * PIXELS_PER_UNIT))}; }

}  // namespace place

// Frames the screens need: the splash and intro until the title page has faded in; a page scroll; a puzzle
// growing out of its place with its palette risen (the tutorial's also with its first sticker on); the folds of
// one move over a large region, or of a restart; a finished puzzle's fold-down, sticker and landing on its place.
constexpr int START_FRAMES = 660;
constexpr int INTRO_FRAMES = 261;
constexpr int SCROLL_FRAMES = 120;
constexpr int OPEN_FRAMES = 180;
constexpr int TUTORIAL_OPEN_FRAMES = 240;
constexpr int MOVE_FRAMES = 180;
constexpr int FINISH_FRAMES = 660;
// A resumed start: the cover over the reopened puzzle fades once the menu is up.
constexpr int RESUME_FRAMES = 780;

const fs::path SHOTS = PELK_SCREENSHOT_DIR;

// An input script for one run.
class Script {
public:
    Script& wait(int frames) { return line("wait " + std::to_string(frames)); }
    Script& tap(Spot spot) { return line("tap " + std::to_string(spot.x) + " " + std::to_string(spot.y)); }
    Script& key(int code) { return line("key " + std::to_string(code)); }
    Script& close() { return line("close"); }
    Script& shot(const std::string& name) { return line("shot " + shotPath(name).string()); }
    Script& clipboardSave(const fs::path& file) { return line("clipboard-save " + file.string()); }
    Script& clipboardLoad(const fs::path& file) { return line("clipboard-load " + file.string()); }
    // A move: the colour picked on the palette, then the cell tapped, and the folds given time.
    Script& move(int x, int y, int colour, int themeColours) {
        return tap(place::colour(colour, themeColours)).tap(place::cell(x, y)).wait(MOVE_FRAMES);
    }

    static fs::path shotPath(const std::string& name) { return SHOTS / ("e2e_" + name + ".png"); }
    const std::string& text() const { return _text; }
    int frames() const { return _frames; }

private:
    Script& line(const std::string& text) {
        _text += text + "\n";
        if (text.rfind("wait ", 0) == 0) _frames += std::stoi(text.substr(5));
        if (text.rfind("tap ", 0) == 0) _frames += 2;
        return *this;
    }
    std::string _text;
    int _frames = 0;
};

// Stage A as shipped, read with the game's readers: its puzzles and its theme's number of colours.
struct StageA {
    std::shared_ptr<pelk::StageData> stage;
    std::map<std::string, pelk::PuzzleData> puzzles;
    int themeColours = 0;
};

kit::XmlElement rootOf(const fs::path& file, std::deque<kit::XmlDocument>& documents) {
    const auto bytes = kit::LocalFiles::read(file);
    documents.push_back(kit::XmlDocument::parse(bytes ? std::string(bytes->begin(), bytes->end()) : std::string()));
    return documents.back().root();
}

StageA loadStageA() {
    const fs::path assets = kit::StorageFolders::path(kit::StorageFolder::Application);
    std::deque<kit::XmlDocument> documents;
    StageA a;
    a.stage = std::make_shared<pelk::StageData>();
    EXPECT_TRUE(a.stage->initWithXML(rootOf(assets / "puzzles" / "A.xml", documents)));
    for (const auto& name : a.stage->puzzles) {
        pelk::PuzzleData puzzle;
        EXPECT_TRUE(puzzle.initWithXML(rootOf(assets / "puzzles" / "A" / (name + ".xml"), documents))) << name;
        a.puzzles[name] = puzzle;
    }
    pelk::ThemeData theme;
    EXPECT_TRUE(theme.initWithXML(rootOf(assets / "themes" / (a.stage->theme + ".xml"), documents)));
    a.themeColours = theme.numColours;
    return a;
}

// Takes the platform layer out again, as the tests of the game do.
struct PlatformReset : pelk::Platform {
    static void uninstall() { install(nullptr); }
};

// What an installation has stored, as its next start reads it: the options, the progress files newest first, and
// the resume record the latest names.
struct Stored {
    std::map<std::string, int> best;
    std::map<std::string, int> hints;
    bool music = false;
    bool musicInPuzzles = false;
    bool soundFX = false;
    std::shared_ptr<pelk::ResumeData> resume;
    bool hasProgress = false;
    bool hasOptions = false;
};

// Reads a copy, so that the reading (which writes the key-value store as a start does) leaves the installation as
// the program left it.
Stored readStored(const fs::path& installation, const StageA& a) {
    const fs::path copy = installation.string() + "-read";
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const char* folder : {"storage", "cache"}) {
        if (fs::exists(installation / folder)) {
            fs::copy(installation / folder, copy / folder, fs::copy_options::recursive);
        }
    }
    kit::StorageFolders::setPath(kit::StorageFolder::ApplicationStorage, copy / "storage");
    kit::StorageFolders::setPath(kit::StorageFolder::Cache, copy / "cache");
    pelk::GameState::resetInstance();
    pelk::PuzzleLister::instance().clear();
    pelk::PuzzleLister::instance().addStageData(a.stage);
    auto platform = pelk::PlatformAndroid::setPlatformNone();

    Stored stored;
    stored.hasOptions = fs::exists(pelk::PlatformAndroid::optionsPath());
    stored.hasProgress = fs::exists(pelk::PlatformAndroid::progressFolder()) &&
                         !fs::is_empty(pelk::PlatformAndroid::progressFolder());
    platform->loadOptions();
    bool isLoaded = false;
    platform->loadSave([&isLoaded] { isLoaded = true; });
    for (int turn = 0; turn < 10000 && !isLoaded; ++turn) kit::RunLoop::instance().runDue();
    EXPECT_TRUE(isLoaded);

    auto& state = pelk::GameState::instance();
    for (const auto& name : a.stage->puzzles) {
        stored.best[name] = state.isLevelDone(name);
        stored.hints[name] = state.getHintsPurchased(name);
    }
    stored.music = state.enabledMusic();
    stored.musicInPuzzles = state.enabledGameMusic();
    stored.soundFX = state.enabledSoundFX();
    stored.resume = state.resume;

    PlatformReset::uninstall();
    platform.reset();
    kit::RunLoop::instance().clear();
    pelk::GameState::resetInstance();
    pelk::PuzzleLister::instance().clear();
    kit::StorageFolders::setPath(kit::StorageFolder::ApplicationStorage, std::nullopt);
    kit::StorageFolders::setPath(kit::StorageFolder::Cache, std::nullopt);
    fs::remove_all(copy);
    return stored;
}

// The cells after one move: the tapped cell's region (its colour, joined side by side) takes the new colour.
std::vector<int> afterMove(std::vector<int> cells, int x, int y, int colour) {
    constexpr int WIDTH = 16, HEIGHT = 10;
    const int old = cells[y * WIDTH + x];
    std::vector<std::pair<int, int>> todo = {{x, y}};
    while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        if (cx < 0 || cy < 0 || cx >= WIDTH || cy >= HEIGHT || cells[cy * WIDTH + cx] != old || old == colour) continue;
        cells[cy * WIDTH + cx] = colour;
        todo.insert(todo.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
    }
    return cells;
}

// One run of the program with the script, its frames bounded by the script's own and a margin.
ProgramRun play(const fs::path& installation, const Script& script, const std::string& name, bool isFirstStart,
                const std::string& launchCommand = "") {
    const fs::path file = installation.string() + "-" + name + ".txt";
    std::ofstream(file) << script.text();
    const ProgramRun run =
        runPelk("--headless --size " + std::to_string(WINDOW_WIDTH) + "x" + std::to_string(WINDOW_HEIGHT) +
                    " --frames " + std::to_string(script.frames() + 60) + " --script '" + file.string() + "' " +
                    launchCommand,
                installation, isFirstStart);
    fs::remove(file);
    EXPECT_EQ(run.exitCode, 0) << name << "\n" << excerpt(run.errors);
    EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << name << "\n" << excerpt(run.errors);
    EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << name << "\n" << excerpt(run.errors);
    return run;
}

class Shots {
public:
    Look at(const std::string& name, Spot spot) {
        auto& picture = _pictures[name];
        if (!picture) picture = kit::Bitmap::load(Script::shotPath(name).string());
        if (!picture) {
            ADD_FAILURE() << "no shot " << name;
            return Look::Other;
        }
        return lookOf(picture->pixelAt(spot.x, spot.y));
    }

private:
    std::map<std::string, std::optional<kit::Bitmap>> _pictures;
};

// Stage A's theme colours as they look: 1 red, 2 blue, 3 yellow.
Look lookOfColour(int colour) {
    static const Look looks[] = {Look::Other, Look::Red, Look::Blue, Look::Yellow};
    return colour >= 1 && colour <= 3 ? looks[colour] : Look::Other;
}

// Every cell of the shown grid has the colour of the cells given.
void expectGrid(Shots& shots, const std::string& name, const std::vector<int>& cells) {
    int wrong = 0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (shots.at(name, place::cell(x, y)) != lookOfColour(cells[y * 16 + x]) && wrong++ < 3) {
                ADD_FAILURE() << name << ": cell (" << x << ", " << y << ") is "
                              << nameOf(shots.at(name, place::cell(x, y)))
                              << ", not colour " << cells[y * 16 + x];
            }
        }
    }
    EXPECT_EQ(wrong, 0) << name;
}

#define EXPECT_LOOK(shots, name, spot, look)                                                              \
    EXPECT_EQ((shots).at(name, spot), look)                                                               \
        << (name) << " at (" << (spot).x << ", " << (spot).y << ") is " << nameOf((shots).at(name, spot))

TEST(EndToEnd, aPlayerPlaysStageAHibernatesResumesSetsOptionsAndCarriesProgressToASecondInstallation) {
    const StageA a = loadStageA();
    ASSERT_EQ(a.stage->puzzles.size(), 9u);
    const int colours = a.themeColours;
    const auto& names = a.stage->puzzles;
    const auto& tutorial = a.puzzles.at(names[0]);
    const auto& box = a.puzzles.at(names[1]);
    const auto& stripes = a.puzzles.at(names[2]);
    const auto& bands = a.puzzles.at(names[3]);
    const auto& frame = a.puzzles.at(names[4]);
    ASSERT_TRUE(tutorial.solution && stripes.solution && bands.solution && frame.solution);
    ASSERT_EQ(bands.solution->turns.size(), 2u);
    ASSERT_EQ(frame.solution->turns.size(), 3u);

    fs::create_directories(SHOTS);
    const fs::path root = fs::temp_directory_path() / ("pelk-e2e-" + std::to_string(::getpid()));
    const fs::path one = root / "one";
    const fs::path two = root / "two";
    fs::remove_all(root);
    fs::create_directories(root);
    Shots shots;
    const auto solve = [&](Script& script, const pelk::PuzzleData& puzzle, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const auto& turn = puzzle.solution->turns[i];
            script.move(static_cast<int>(turn.x), static_cast<int>(turn.y), static_cast<int>(turn.colour), colours);
        }
    };

    // A first start, on the menu, then the tutorial, a solution, a bad solve, a restart and a hint, and a close with
    // a puzzle half done.
    {
        SCOPED_TRACE("first run");
        Script script;
        // The splash on the first frame, the intro's sheets half-way, then the title page.
        script.wait(1).shot("00_splash").wait(INTRO_FRAMES - 1).shot("00_intro").wait(START_FRAMES - INTRO_FRAMES);
        script.shot("01_title").tap(place::CLASSIC).wait(SCROLL_FRAMES).shot("02_stage_a");
        // The tutorial: its sticker asks for the colour, then for the fill.
        const auto& tutorialTurn = tutorial.solution->turns[0];
        script.tap(place::puzzle(0)).wait(TUTORIAL_OPEN_FRAMES).shot("03_tutorial_colour");
        script.tap(place::colour(static_cast<int>(tutorialTurn.colour), colours)).wait(60).shot("04_tutorial_fill");
        script.tap(place::cell(static_cast<int>(tutorialTurn.x), static_cast<int>(tutorialTurn.y)))
            .wait(FINISH_FRAMES)
            .shot("05_tutorial_done");
        // The stripes by their stored solution: gold.
        script.tap(place::puzzle(2)).wait(OPEN_FRAMES);
        solve(script, stripes, 0, stripes.solution->turns.size());
        script.wait(FINISH_FRAMES).shot("06_stripes_gold");
        // The box in three moves where gold is one and silver two: not passed.
        script.tap(place::puzzle(1)).wait(OPEN_FRAMES);
        script.move(7, 5, 1, colours).move(7, 5, 2, colours).move(7, 5, 3, colours);
        script.wait(FINISH_FRAMES).shot("07_box_fail");
        // The bands: a wrong move, a restart, then a hint revealed and followed, and the solution's second move.
        script.tap(place::puzzle(3)).wait(OPEN_FRAMES);
        script.move(7, 5, 3, colours).wait(MOVE_FRAMES).shot("08_bands_wrong_move");
        script.tap(place::RESTART).wait(MOVE_FRAMES).shot("09_bands_restarted");
        const auto& hint = bands.solution->turns[0];
        script.tap(place::HINTS).wait(60).shot("10_hint_menu").tap(place::NEW_HINT).wait(90).shot("11_hint_shown");
        script.tap(place::colour(static_cast<int>(hint.colour), colours)).wait(30);
        script.tap(place::cell(static_cast<int>(hint.x), static_cast<int>(hint.y))).wait(MOVE_FRAMES);
        solve(script, bands, 1, 2);
        script.wait(FINISH_FRAMES).shot("12_bands_gold_with_hint");
        // The frame: one move of three, then the window closed.
        script.tap(place::puzzle(4)).wait(OPEN_FRAMES);
        solve(script, frame, 0, 1);
        script.wait(MOVE_FRAMES).shot("13_frame_one_move").close().wait(60);
        play(one, script, "first", true);

        EXPECT_LOOK(shots, "00_splash", place::SPLASH_LOGO, Look::Blue);
        EXPECT_LOOK(shots, "00_splash", place::CLASSIC_PAPER, Look::Table);
        // Half-way through the intro the first sheet has fallen into its place; the menu is not up yet.
        EXPECT_LOOK(shots, "00_intro", place::TITLE_FIRST_CELL, Look::Yellow);
        EXPECT_LOOK(shots, "00_intro", place::CLASSIC_PAPER, Look::Table);
        EXPECT_LOOK(shots, "01_title", place::TITLE_FIRST_CELL, Look::Yellow);
        EXPECT_LOOK(shots, "01_title", place::CLASSIC_PAPER, Look::Cream);
        // Stage A's page: the tutorial's thumbnail, blue over red, and the other eight covered pale until it is
        // solved; the Classic button gone.
        EXPECT_LOOK(shots, "02_stage_a", place::puzzleTop(0), Look::Blue);
        EXPECT_LOOK(shots, "02_stage_a", place::puzzleBottom(0), Look::Red);
        EXPECT_LOOK(shots, "02_stage_a", place::puzzleTop(1), Look::Cream);
        EXPECT_LOOK(shots, "02_stage_a", place::CLASSIC_PAPER, Look::Table);
        // The tutorial puzzle, red below (colour 1) and blue above, its first sticker over a few cells.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{8, 5}, {15, 0}, {0, 5}, {4, 9}}) {
            EXPECT_LOOK(shots, "03_tutorial_colour", place::cell(x, y), lookOfColour(tutorial.colours()[y * 16 + x]));
        }
        // Done: back on the stage page, a perfect result under the tutorial's place, the others uncovered.
        EXPECT_LOOK(shots, "05_tutorial_done", place::result(0), Look::Yellow);
        EXPECT_LOOK(shots, "05_tutorial_done", place::puzzleTop(1), Look::Yellow);
        EXPECT_LOOK(shots, "06_stripes_gold", place::result(2), Look::Yellow);
        // A result that did not pass slides away: no diamond.
        EXPECT_LOOK(shots, "07_box_fail", place::result(1), Look::Table);
        // The wrong move turned the bands' red middle yellow; the restart folded the puzzle back as it starts.
        expectGrid(shots, "08_bands_wrong_move", afterMove(bands.colours(), 7, 5, 3));
        expectGrid(shots, "09_bands_restarted", bands.colours());
        // The hint menu's dark button over the red middle.
        EXPECT_LOOK(shots, "10_hint_menu", place::NEW_HINT, Look::Table);
        EXPECT_LOOK(shots, "12_bands_gold_with_hint", place::result(3), Look::Yellow);
        // The frame's first move made.
        const auto frameAfterOne = afterMove(frame.colours(), static_cast<int>(frame.solution->turns[0].x),
                                             static_cast<int>(frame.solution->turns[0].y),
                                             static_cast<int>(frame.solution->turns[0].colour));
        expectGrid(shots, "13_frame_one_move", frameAfterOne);

        const Stored stored = readStored(one, a);
        EXPECT_TRUE(stored.hasProgress);
        EXPECT_EQ(stored.best.at(tutorial.name), 1);
        EXPECT_EQ(stored.best.at(stripes.name), stripes.gold);
        // Not passed, but the first result, so the best.
        EXPECT_EQ(stored.best.at(box.name), 3);
        EXPECT_GT(3, box.silver);
        // The restart started the count again: the two moves after it, the hint's among them.
        EXPECT_EQ(stored.best.at(bands.name), bands.gold);
        EXPECT_EQ(stored.hints.at(bands.name), 1);
        EXPECT_EQ(stored.hints.at(box.name), 0);
        EXPECT_EQ(stored.best.at(frame.name), 0);
        // The close hibernated the open puzzle: the latest progress file names its record.
        ASSERT_TRUE(stored.resume);
        EXPECT_EQ(stored.resume->puzzle, frame.name);
        EXPECT_EQ(stored.resume->turns, 1);
        EXPECT_EQ(stored.resume->grid, frameAfterOne);
        // Nothing changed the options: the defaults.
        EXPECT_TRUE(stored.music);
        EXPECT_FALSE(stored.musicInPuzzles);
        EXPECT_TRUE(stored.soundFX);
    }

    // The next start reopens the frame as it was left; it is finished, then the options are changed.
    {
        SCOPED_TRACE("resumed run");
        Script script;
        script.wait(RESUME_FRAMES).shot("14_frame_resumed");
        solve(script, frame, 1, 3);
        script.wait(FINISH_FRAMES).shot("15_frame_gold");
        // Back on a stage page scrolls to the title page; its "i" to the options.
        script.key(27).wait(SCROLL_FRAMES).shot("16_back_to_title");
        script.tap(place::INFO).wait(SCROLL_FRAMES).shot("17_options_before");
        script.tap(place::MUSIC).tap(place::MUSIC_IN_PUZZLES).wait(30).shot("18_options_after");
        script.close().wait(60);
        play(one, script, "resumed", false);

        // Reopened exactly as it was left.
        const auto& firstTurn = frame.solution->turns[0];
        expectGrid(shots, "14_frame_resumed",
                   afterMove(frame.colours(), static_cast<int>(firstTurn.x), static_cast<int>(firstTurn.y),
                             static_cast<int>(firstTurn.colour)));
        EXPECT_LOOK(shots, "15_frame_gold", place::result(4), Look::Yellow);
        EXPECT_LOOK(shots, "16_back_to_title", place::CLASSIC_PAPER, Look::Cream);
        EXPECT_LOOK(shots, "17_options_before", place::tick(place::MUSIC), Look::Green);
        EXPECT_LOOK(shots, "17_options_before", place::tick(place::MUSIC_IN_PUZZLES), Look::Cream);
        EXPECT_LOOK(shots, "18_options_after", place::tick(place::MUSIC), Look::Cream);
        EXPECT_LOOK(shots, "18_options_after", place::tick(place::MUSIC_IN_PUZZLES), Look::Green);
        EXPECT_LOOK(shots, "18_options_after", place::tick(place::SOUND_FX), Look::Green);

        const Stored stored = readStored(one, a);
        EXPECT_EQ(stored.best.at(frame.name), frame.gold);
        EXPECT_EQ(stored.best.at(tutorial.name), 1);
        EXPECT_EQ(stored.best.at(box.name), 3);
        // Finished, and closed on the menu: no puzzle to resume.
        EXPECT_FALSE(stored.resume);
        EXPECT_TRUE(stored.hasOptions);
        EXPECT_FALSE(stored.music);
        EXPECT_TRUE(stored.musicInPuzzles);
        EXPECT_TRUE(stored.soundFX);
    }

    // A third start keeps the options and, asked by a launch command, exports the progress, which a headless run
    // puts on the clipboard.
    const fs::path exported = root / "exported.txt";
    {
        SCOPED_TRACE("export run");
        Script script;
        script.wait(START_FRAMES).clipboardSave(exported).tap(place::INFO).wait(SCROLL_FRAMES).shot("19_options_kept");
        script.close().wait(60);
        play(one, script, "export", false, "'pelk://cmd.send*" + pelk::CommandChecksum::of("cmd.send") + "'");

        EXPECT_LOOK(shots, "19_options_kept", place::tick(place::MUSIC), Look::Cream);
        EXPECT_LOOK(shots, "19_options_kept", place::tick(place::MUSIC_IN_PUZZLES), Look::Green);
        const Stored stored = readStored(one, a);
        EXPECT_FALSE(stored.music);
        EXPECT_TRUE(stored.musicInPuzzles);
        std::ifstream in(exported);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string command = "cmd.save:s.A:1:3:2:2:3:0:0:0:0";
        EXPECT_EQ(text, "pelk://" + command + "*" + pelk::CommandChecksum::of(command));
    }

    // A second installation, its own storage, started with the exported text on the clipboard, takes the results.
    {
        SCOPED_TRACE("second installation");
        ASSERT_TRUE(fs::exists(exported));
        Script script;
        script.clipboardLoad(exported).wait(START_FRAMES).tap(place::CLASSIC).wait(SCROLL_FRAMES).shot("20_imported");
        script.close().wait(60);
        play(two, script, "import", true);

        const Stored imported = readStored(two, a);
        const Stored original = readStored(one, a);
        EXPECT_EQ(imported.best, original.best);
        EXPECT_FALSE(imported.resume);
        // Its own options, untouched.
        EXPECT_TRUE(imported.music);
        // Stage A's page shows them: the tutorial's cover gone, a diamond under each passed place, none under the
        // box.
        EXPECT_LOOK(shots, "20_imported", place::puzzleTop(1), Look::Yellow);
        for (int index : {0, 2, 3, 4}) EXPECT_LOOK(shots, "20_imported", place::result(index), Look::Yellow);
        EXPECT_LOOK(shots, "20_imported", place::result(1), Look::Table);
    }
    fs::remove_all(root);
}

// A close while a move still spreads keeps the move as it will end: the tutorial's winning move is its win in one,
// and the frame's first move comes back at the next start with its whole region filled, its gold still in reach.
TEST(EndToEnd, aCloseWhileAMoveSpreadsKeepsTheMoveAsFinished) {
    const StageA a = loadStageA();
    const int colours = a.themeColours;
    const auto& tutorial = a.puzzles.at(a.stage->puzzles[0]);
    const auto& frame = a.puzzles.at(a.stage->puzzles[4]);
    ASSERT_TRUE(tutorial.solution && frame.solution);
    ASSERT_EQ(frame.solution->turns.size(), 3u);
    fs::create_directories(SHOTS);
    const fs::path installation = fs::temp_directory_path() / ("pelk-e2e-mid-move-" + std::to_string(::getpid()));
    fs::remove_all(installation);
    // A third of a second into the move: its folds have changed a few cells of the region.
    constexpr int MID_MOVE_FRAMES = 20;
    const auto tapMove = [&](Script& script, const pelk::TurnData& turn) {
        script.tap(place::colour(static_cast<int>(turn.colour), colours)).wait(30);
        script.tap(place::cell(static_cast<int>(turn.x), static_cast<int>(turn.y))).wait(MID_MOVE_FRAMES);
    };
    {
        SCOPED_TRACE("tutorial");
        Script script;
        script.wait(START_FRAMES).tap(place::CLASSIC).wait(SCROLL_FRAMES).tap(place::puzzle(0)).wait(TUTORIAL_OPEN_FRAMES);
        tapMove(script, tutorial.solution->turns[0]);
        script.close().wait(60);
        play(installation, script, "mid-move-tutorial", true);
        const Stored stored = readStored(installation, a);
        EXPECT_EQ(stored.best.at(tutorial.name), 1);
        EXPECT_FALSE(stored.resume);
    }
    const auto& first = frame.solution->turns[0];
    const auto frameAfterOne = afterMove(frame.colours(), static_cast<int>(first.x), static_cast<int>(first.y),
                                         static_cast<int>(first.colour));
    {
        SCOPED_TRACE("frame");
        Script script;
        script.wait(START_FRAMES).tap(place::CLASSIC).wait(SCROLL_FRAMES).tap(place::puzzle(4)).wait(OPEN_FRAMES);
        tapMove(script, first);
        script.close().wait(60);
        play(installation, script, "mid-move-frame", false);
        const Stored stored = readStored(installation, a);
        ASSERT_TRUE(stored.resume);
        EXPECT_EQ(stored.resume->puzzle, frame.name);
        EXPECT_EQ(stored.resume->turns, 1);
        EXPECT_EQ(stored.resume->grid, frameAfterOne);
    }
    {
        SCOPED_TRACE("resumed");
        Script script;
        script.wait(RESUME_FRAMES).shot("mid_move_frame_resumed");
        for (std::size_t i = 1; i < 3; ++i) {
            const auto& turn = frame.solution->turns[i];
            script.move(static_cast<int>(turn.x), static_cast<int>(turn.y), static_cast<int>(turn.colour), colours);
        }
        script.wait(FINISH_FRAMES).close().wait(60);
        play(installation, script, "mid-move-resumed", false);
        Shots shots;
        expectGrid(shots, "mid_move_frame_resumed", frameAfterOne);
        const Stored stored = readStored(installation, a);
        EXPECT_EQ(stored.best.at(frame.name), frame.gold);
        EXPECT_FALSE(stored.resume);
    }
    fs::remove_all(installation);
}

// A start with an import on the clipboard and an export asked for by a launch argument does both, in the order they
// reached the game: the export sends the imported results.
TEST(EndToEnd, aClipboardImportAndALaunchArgumentAreBothHandledInOrder) {
    const StageA a = loadStageA();
    const fs::path installation = fs::temp_directory_path() / ("pelk-e2e-two-commands-" + std::to_string(::getpid()));
    fs::remove_all(installation);
    fs::create_directories(installation);
    const std::string import = "cmd.save:s.A:1:3";
    const fs::path clipboard = installation.string() + "-clipboard.txt";
    const fs::path exported = installation.string() + "-exported.txt";
    std::ofstream(clipboard) << "pelk://" << import << "*" << pelk::CommandChecksum::of(import);
    Script script;
    script.clipboardLoad(clipboard).wait(START_FRAMES).clipboardSave(exported).close().wait(60);
    play(installation, script, "two-commands", true,
         "'pelk://cmd.send*" + pelk::CommandChecksum::of("cmd.send") + "'");

    const Stored stored = readStored(installation, a);
    EXPECT_EQ(stored.best.at(a.stage->puzzles[0]), 1);
    EXPECT_EQ(stored.best.at(a.stage->puzzles[1]), 3);
    std::ifstream in(exported);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string sent = "cmd.save:s.A:1:3:0:0:0:0:0:0:0";
    EXPECT_EQ(text, "pelk://" + sent + "*" + pelk::CommandChecksum::of(sent));
    fs::remove_all(installation);
    fs::remove(clipboard);
    fs::remove(exported);
}

}  // namespace
