/*
 * Drives the asset manager over fixture folders, files written on the spot and assets held in
 * memory, then checks its registries, progress reports and log lines. A test queues assets, starts
 * a run with loadQueue and turns the run loop by hand. Time stands still unless a test moves the
 * clock, so a run can be stopped and inspected between two entries. The run loop, storage folders,
 * puzzle lister, completion data and Root's manager are process-wide, so they are put back around
 * each test. A log capture has to exist before the calls whose lines it should count.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/data/CompletionData.h"
#include "game/data/LayoutData.h"
#include "game/data/MenuData.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/data/SoundGroupData.h"
#include "game/data/StampData.h"
#include "game/data/ThemeData.h"
#include "game/model/GameState.h"
#include "game/scenes/Root.h"
#include "game/utils/AssetFiles.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/render/Bitmap.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/Texture.h"
#include "kit/render/TextureAtlas.h"
#include "kit/sound/Sound.h"
#include "kit/storage/LocalFiles.h"
#include "kit/storage/StorageFolders.h"
#include "kit/storage/TemporaryFolders.h"
#include "kit/text/TextFonts.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"

namespace pelk {
namespace {

namespace fs = std::filesystem;

// Defined ahead of the two paths below because they are built from it during static
// initialisation, which follows the order of definition within one source file.
const fs::path FIXTURES = fs::path(PELK_FIXTURES_DIR) / "assets";
const fs::path APP = FIXTURES / "app";
// Has to stay below the documents folder that SetUp sets. Expected refusal lines are also built
// from this path, so it must be spelled as the manager will log it.
const fs::path USER_PUZZLES = FIXTURES / "documents" / "PELK" / "puzzles";

// The fixture application folder on a hand-driven millisecond clock, with the documents folder pointed at the
// fixture's user puzzles.
class VandrelAssetManagerTest : public ::testing::Test {
protected:
    // Pending work is cleared before the clock is swapped, and the manager is created last, when
    // clock, folders and registries are all in their starting state.
    void SetUp() override {
        ASSERT_TRUE(kit::HeadlessGl::makeCurrent());
        loop.clear();
        // The lambda reads the member through this, so the clock source must not outlive the
        // fixture. The source it replaces is kept for TearDown to put back.
        previousClock = loop.setClockSource([this] { return now; });
        kit::StorageFolders::setPath(kit::StorageFolder::Documents, FIXTURES / "documents");
        PuzzleLister::instance().clear();
        GameState::completionData = nullptr;
        assets = std::make_shared<VandrelAssetManager>(1);
        // Many tests count "[AssetManager]" lines, which are not written when verbose is off.
        // Tests of the quiet mode switch it off again themselves.
        assets->setVerbose(true);
    }

    // Both possible owners of the manager let go first, so it is destroyed while the loop and its
    // clock are still in place. The old clock source returns before the fixture, and with it the
    // current time, goes away.
    void TearDown() override {
        assets.reset();
        Root::assets.reset();
        loop.clear();
        loop.setClockSource(previousClock);
        kit::StorageFolders::setPath(kit::StorageFolder::Documents, std::nullopt);
        PuzzleLister::instance().clear();
        GameState::completionData = nullptr;
    }

    // Runs the loop until nothing waits, a millisecond a turn.
    void pump() {
        // The limit turns a run that keeps rescheduling itself into a failed test instead of a
        // hang: loadAll then finds the manager still loading.
        for (int turn = 0; turn < 100000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
    }

    // Starts a run and drives it to its end before returning, so callbacks may refer to a caller's
    // locals. The assertion leaves only this helper on failure; the calling test carries on.
    void loadAll(std::function<void(double)> onProgress = {}) {
        assets->loadQueue(std::move(onProgress));
        pump();
        ASSERT_FALSE(assets->isLoading());
    }

    // The names in "Adding <kind> '<name>'" lines, in the order they were logged.
    static std::vector<std::string> added(const kit::LogCapture& capture, const std::string& kind) {
        // The opening quote is part of the prefix. It keeps kind "texture" from matching "Adding
        // texture atlas 'ui'" and "sound" from matching "Adding Sound Group Data".
        const std::string head = "[AssetManager] Adding " + kind + " '";
        std::vector<std::string> names;
        for (const auto& line : capture.lines()) {
            // A match at position 0 is a prefix test. The prefix and the closing quote are then
            // cut off: "[AssetManager] Adding sound 'tap_01'" has 36 characters and a prefix of
            // 29, so 36 - 29 - 1 = 6 remain, "tap_01".
            if (line.rfind(head, 0) == 0) names.push_back(line.substr(head.size(), line.size() - head.size() - 1));
        }
        return names;
    }

    // Counts lines that contain the fragment, not occurrences, so a line holding it twice adds
    // one. Expected texts may therefore stop short of the full line.
    static std::size_t count(const kit::LogCapture& capture, const std::string& fragment) {
        return static_cast<std::size_t>(
            std::count_if(capture.lines().begin(), capture.lines().end(),
                          [&](const auto& line) { return line.find(fragment) != std::string::npos; }));
    }

    // One loop serves the whole process, so work left pending by one test would run in the next if
    // it were not cleared.
    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    // Milliseconds. The timing test compares its report times with this start value, so changing
    // it means changing those expectations too.
    double now = 5000;
    std::shared_ptr<VandrelAssetManager> assets;
};

TEST_F(VandrelAssetManagerTest, loadsTheApplicationFolderIntoEveryRegistryUnderTheirNames) {
    kit::LogCapture capture;
    // The player's folder and the shipped one both hold a SAL1_TwoSides. Queuing them in one run
    // checks that the shipped puzzle holds the name.
    assets->enqueue(std::vector<VandrelAssetManager::Asset>{USER_PUZZLES, APP / "puzzles", APP / "audio",
                                                            APP / "sounds", APP / "themes"});
    assets->enqueue(APP / "textures");
    assets->enqueue(APP / "layouts" / "iphone");
    loadAll();

    // Puzzles: shipped, one with a blank in its file name, and the player's own.
    for (const char* name : {"SAL1_TwoSides", "SAL2", "A 5cloop1", "UserPuzzle"}) {
        // Looks up by key and then compares the record's own name, so a puzzle stored under a
        // wrong key would show.
        ASSERT_NE(assets->getPuzzle(name), nullptr) << name;
        EXPECT_EQ(assets->getPuzzle(name)->name, name);
    }
    EXPECT_EQ(assets->getAllPuzzles().size(), 4u);
    // The value of the first cell tells which of the two files with this name was kept.
    EXPECT_EQ(assets->getPuzzle("SAL1_TwoSides")->_colours[0], 1) << "the shipped puzzle, not the player's copy";
    EXPECT_EQ(assets->getPuzzle("A 5cloop1")->theme(), "theme1");

    // Stages, groups and the completion list went to their owners; the player's completion list did not.
    ASSERT_NE(PuzzleLister::instance().getStageByName("A"), nullptr);
    EXPECT_EQ(PuzzleLister::instance().getStageForPuzzle("SAL2")->name, "A");
    EXPECT_EQ(PuzzleLister::instance().puzzleGroups().count("GroupClassic"), 1u);
    // SetUp left this null, so a value here comes from this load. The stage list below must be the
    // shipped one, because the player's CompletionData.xml is refused.
    ASSERT_NE(GameState::completionData, nullptr);
    EXPECT_EQ(GameState::completionData->stageNames, std::vector<std::string>{"A"});

    ASSERT_NE(assets->getTheme("theme1_three"), nullptr);
    EXPECT_EQ(assets->getTheme("theme1_three")->numColours, 3);
    ASSERT_NE(assets->getSoundGroup("Taps"), nullptr);
    EXPECT_EQ(assets->getSoundGroup("Taps")->maxInstances, 2);
    ASSERT_NE(assets->getStamp("Star"), nullptr);
    ASSERT_NE(assets->getMenu("Main"), nullptr);
    EXPECT_EQ(assets->getMenu("Main")->puzzle, "SAL2");

    // Layouts, one written without a blank between two attributes; the player's "Title" was not taken.
    const auto debugMenu = assets->getLayout("DebugMenu");
    ASSERT_NE(debugMenu, nullptr);
    ASSERT_NE(debugMenu->item("Title"), nullptr);
    EXPECT_EQ(debugMenu->item("Title")->scaleX, 2);
    EXPECT_EQ(debugMenu->item("Title")->scaleY, 2);
    ASSERT_NE(assets->getLayout("Title"), nullptr);
    EXPECT_EQ(assets->getLayout("Title")->item("classicButton")->y, 200);

    // Textures, the atlas built over its image, the bitmap font registered with the text system.
    ASSERT_NE(assets->getTextureAtlas("ui"), nullptr);
    EXPECT_EQ(assets->getTexture("ui"), nullptr) << "the atlas image is no loose texture any more";
    ASSERT_NE(assets->getTexture("logo"), nullptr);
    EXPECT_EQ(assets->getTexture("logo")->width(), 4);
    ASSERT_NE(assets->getTexture("loose"), nullptr);
    EXPECT_EQ(assets->getTexture("loose")->width(), 4);
    EXPECT_TRUE(kit::TextFonts::instance().isRegistered("AssetTestFace"));
    // A bitmap font's image is taken over like an atlas image and does not stay among the loose
    // textures.
    EXPECT_EQ(assets->getTexture("uiFont"), nullptr);

    // Sounds from two folders: the one of a name loaded first is kept.
    ASSERT_NE(assets->getSound("tap_01"), nullptr);
    // The order disregards case: by plain character codes "Tap_02" would come before "tap_01",
    // since 'T' is smaller than 't'.
    EXPECT_EQ(assets->getSoundNames(), (std::vector<std::string>{"tap_01", "Tap_02"}));
    // The prefix does regard case, unlike the sort order: "T" finds "Tap_02" and leaves out
    // "tap_01".
    EXPECT_EQ(assets->getSoundNames("T"), std::vector<std::string>{"Tap_02"});
    EXPECT_EQ(count(capture, "[AssetManager] Duplicate sound name: tap_01"), 1u);

    // Every refusal cost only its own file and said so.
    const std::string brokenLine =
        "failed to load bytes: " + (APP / "puzzles" / "Broken.xml").string() + ": <PuzzleData name=\"Broken\"";
    // Each entry is a fragment that must occur in exactly one line, so a refusal that is missing
    // and one that is logged twice both fail. Where the fixture's text or name follows, the
    // fragment ends early.
    const std::string refusals[] = {
        "[AssetManager] Ignoring unsupported file 'notes.txt'",
        "[AssetManager] Error loading puzzle: Wide",
        "[AssetManager] Error loading puzzle: Short",
        "[AssetManager] XML contents not recognized: Mystery",
        "Puzzle file refused: " + (USER_PUZZLES / "CompletionData.xml").string() + ": it holds CompletionData, not a PuzzleData",
        "Puzzle file refused: " + (USER_PUZZLES / "Title.xml").string() + ": it holds LayoutData, not a PuzzleData",
        "Puzzle file refused: " + (USER_PUZZLES / "SAL1_TwoSides.xml").string() + ": a shipped puzzle is named SAL1_TwoSides",
        "[AssetManager] Duplicate theme name: theme1",
        "[AssetManager] Texture atlas not built, its image is not loaded: 'missing.png'",
        "[AssetManager] Unsupported asset type: content that is no image ('bad')",
        "[AssetManager] Unsupported asset type: sound that does not decode",
        brokenLine,
    };
    for (const auto& line : refusals) EXPECT_EQ(count(capture, line), 1u) << line;
    EXPECT_EQ(count(capture, "Hidden"), 0u) << "hidden files are skipped silently";
}

TEST_F(VandrelAssetManagerTest, loadsTheLastQueuedFirstAndAFoldersFilesInReverseListingOrder) {
    kit::LogCapture capture;
    assets->enqueue(APP / "textures");
    assets->enqueue(APP / "sounds");
    loadAll();

    // The expectation comes from the same listing function, so it holds whatever order the file
    // system gives. Inserting at the front reverses it: a listing of a, b, c becomes c, b, a.
    std::vector<std::string> expectedTextures;
    for (const auto& path : kit::LocalFiles::list(APP / "textures")) {
        // bad.png has an image's extension but no image content, so it is refused and no "Adding
        // texture" line is expected for it.
        if (path.extension() == ".png" && path.stem() != "bad")
            expectedTextures.insert(expectedTextures.begin(), path.stem().string());
    }
    EXPECT_EQ(added(capture, "texture"), expectedTextures);

    std::vector<std::string> expectedSounds;
    for (const auto& path : kit::LocalFiles::list(APP / "sounds")) {
        if (path.extension() == ".mp3") expectedSounds.insert(expectedSounds.begin(), path.stem().string());
    }
    EXPECT_EQ(added(capture, "sound"), expectedSounds);

    const auto& lines = capture.lines();
    const auto firstSound = std::find_if(lines.begin(), lines.end(),
                                         [](const auto& l) { return l.find("Adding sound '") != std::string::npos; });
    const auto firstTexture = std::find_if(
        lines.begin(), lines.end(), [](const auto& l) { return l.find("Adding texture '") != std::string::npos; });
    // Iterators into one container compare by position, so a smaller one means an earlier line.
    EXPECT_LT(firstSound, firstTexture) << "the folder queued last loads first";

    const auto atlasLine = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
        return l.find("Adding texture atlas 'ui'") != std::string::npos;
    });
    const auto groupLine = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
        return l.find("Adding Sound Group Data: Taps") != std::string::npos;
    });
    // The atlas comes from the textures folder, which is loaded second, and still precedes the
    // sound group. The kind of a record decides here, not the order in which files are read.
    EXPECT_LT(atlasLine, groupLine) << "atlases are built before every other record";
}

TEST_F(VandrelAssetManagerTest, reportsZeroAtOnceRisingValuesAndOneOnlyAfterEveryRecord) {
    std::vector<double> reports;
    // Has to be worked out inside the callback. After the run the records exist in any case, and
    // nothing would show whether they were there when 1 was reported.
    bool recordsWhenOne = false;
    assets->enqueue(APP / "layouts" / "iphone");
    assets->enqueue(APP / "textures");
    // Calls loadQueue without pumping, so that the state between the call and the first turn of
    // the loop can be checked.
    assets->loadQueue([&](double ratio) {
        reports.push_back(ratio);
        if (ratio == 1) recordsWhenOne = assets->getLayout("Title") && assets->getTextureAtlas("ui");
    });
    ASSERT_EQ(reports, std::vector<double>{0}) << "0 during the call";
    EXPECT_EQ(assets->getLayout("Title"), nullptr);
    pump();

    ASSERT_GE(reports.size(), 3u);
    // Neighbouring reports may be equal, since is_sorted rejects only a value that falls.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), 1);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), 1.0), 1) << "1 is reported once, at the end";
    EXPECT_TRUE(recordsWhenOne);
    // Without this check a run that reported just a string of zeros and then 1 would pass.
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](double r) { return r > 0 && r < 1; }));
}

// Items are taken one per timeout of 1 ms, so that the loading circle is drawn between them.
TEST_F(VandrelAssetManagerTest, eachEntryStartsOneMillisecondAfterThePreviousOneEnded) {
    for (const char* name : {"One", "Two", "Three"}) {
        const std::string layout = std::string("<LayoutData name=\"") + name + "\"/>";
        assets->enqueue(VandrelAssetManager::EmbeddedAsset{name, VandrelAssetManager::Bytes(layout.begin(), layout.end())});
    }
    std::vector<double> times;
    std::vector<double> ratios;
    assets->loadQueue([&](double ratio) {
        times.push_back(now);
        ratios.push_back(ratio);
    });
    // The clock stands at 5000 while the first entry is due at 5001, so these turns must not add
    // to the initial report of 0.
    for (int turn = 0; turn < 3; ++turn) loop.runDue();
    EXPECT_EQ(times.size(), 1u) << "nothing more within the same millisecond";
    // Quarter steps would reveal an entry that starts too early or between two whole milliseconds.
    // They are exact in binary, so four of them add up to exactly 1 and the times below can be
    // compared with ==.
    for (int turn = 0; turn < 40 && loop.hasPending(); ++turn) {
        now += 0.25;
        loop.runDue();
    }
    EXPECT_EQ(times, (std::vector<double>{5000, 5001, 5002, 5003}));
    ASSERT_EQ(ratios.size(), 4u);
    // With three entries the reports are 0 at 5000, 1/3 at 5001, 2/3 at 5002 and 1 at 5003. The
    // tolerance allows for rounding in the thirds.
    for (std::size_t i = 0; i < ratios.size(); ++i) EXPECT_NEAR(ratios[i], i / 3.0, 1e-12) << i;
}

// An empty file reports no bytes of no size: that is no share of its item, not a whole one.
TEST_F(VandrelAssetManagerTest, byteProgressClaimsNoShareOfAFileWhileItsSizeIsUnknown) {
    // The process id keeps test programs running side by side out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("pelk-empty-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ASSERT_TRUE(kit::LocalFiles::write(folder / "empty.png", {}));
    assets->enqueue(folder / "empty.png");
    std::vector<double> reports;
    loadAll([&](double ratio) { reports.push_back(ratio); });
    fs::remove_all(folder);
    // The first 0 is the start of the run, the second the report of 0 bytes out of 0, and 1 the
    // end. Dividing those bytes would give a NaN, which equals nothing and would fail the
    // comparison.
    EXPECT_EQ(reports, (std::vector<double>{0, 0, 1}));
}

TEST_F(VandrelAssetManagerTest, aRunOfNothingOrOfOnlyFailuresStillEndsWithOne) {
    std::vector<double> empty;
    assets->loadQueue([&](double ratio) { empty.push_back(ratio); });
    // With nothing queued, 1 is reported during the call itself, without a turn of the loop and
    // without a 0 before it.
    EXPECT_EQ(empty, std::vector<double>{1});

    kit::LogCapture capture;
    std::vector<double> failing;
    assets->enqueue(APP / "puzzles" / "Broken.xml");
    // Passed as a string, not as a path, so a missing file is not refused while queuing. It fails
    // when it is read, which gives the single IO error counted below.
    assets->enqueue((APP / "nowhere" / "Gone.xml").string());
    assets->enqueue(APP / "textures" / "bad.png");
    loadAll([&](double ratio) { failing.push_back(ratio); });
    ASSERT_FALSE(failing.empty());
    EXPECT_EQ(failing.back(), 1);
    EXPECT_EQ(count(capture, "[AssetManager] IO error: "), 1u);
    EXPECT_EQ(count(capture, "failed to load bytes: "), 1u);
}

TEST_F(VandrelAssetManagerTest, refusesBadPathsOneByOneAndGoesOn) {
    kit::LogCapture capture;
    // Five entries, three of them refused during this call: the missing folder, the text without a
    // usable name and the unsupported file. The lines are therefore checked before anything is
    // loaded, and 5 - 3 = 2 stay queued.
    assets->enqueue(std::vector<VandrelAssetManager::Asset>{
        APP / "no such folder", std::string("folder/#!.png"), std::string("sounds/My%20Tap.mp3"),
        APP / "puzzles" / "notes.txt", APP / "themes" / "theme1.xml"});
    EXPECT_EQ(count(capture, "[AssetManager] File or directory not found: '" + (APP / "no such folder").string() + "'"),
              1u);
    EXPECT_EQ(count(capture, "[AssetManager] Could not extract name from String 'folder/#!.png'"), 1u);
    // The escaped blank is decoded for the asset's name, while the path keeps its %20.
    EXPECT_EQ(count(capture, "[AssetManager] Enqueuing 'My Tap' sounds/My%20Tap.mp3"), 1u);
    EXPECT_EQ(count(capture, "[AssetManager] Ignoring unsupported file 'notes.txt'"), 1u);
    EXPECT_EQ(assets->numQueuedAssets(), 2u) << "the named text path and the theme";
    loadAll();
    // The theme must arrive whatever becomes of the other queued entry.
    EXPECT_NE(assets->getTheme("theme1"), nullptr);
}

TEST_F(VandrelAssetManagerTest, aMissingUserFolderLogsOneLineAndLoadsNothing) {
    // Replaces the folder chosen in SetUp. It has to happen before the path is resolved below.
    kit::StorageFolders::setPath(kit::StorageFolder::Documents, FIXTURES / "fresh install");
    kit::LogCapture capture;
    assets->enqueue(
        kit::StorageFolders::resolve(kit::StorageFolder::Documents, VandrelAssetManager::USER_PUZZLE_FOLDER));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(count(capture, "File or directory not found: '"), 1u);
    EXPECT_EQ(assets->numQueuedAssets(), 0u);
}

TEST_F(VandrelAssetManagerTest, logsNothingButUnparsableTextWhenNotVerbose) {
    assets->setVerbose(false);
    kit::LogCapture capture;
    // This folder also holds puzzles that are refused with an "[AssetManager]" line in verbose
    // mode, so the silence checked below covers real refusals.
    assets->enqueue(APP / "puzzles");
    loadAll();
    EXPECT_NE(assets->getPuzzle("SAL2"), nullptr);
    for (const auto& line : capture.lines()) {
        EXPECT_EQ(line.find("[AssetManager]"), std::string::npos) << line;
    }
    EXPECT_EQ(count(capture, "failed to load bytes: "), 1u);
}

// The player has no other way to learn why a puzzle of theirs is missing: one line per file, verbose or not.
TEST_F(VandrelAssetManagerTest, everyRefusalOfAFileInThePlayersFolderIsLoggedWithItsReason) {
    assets->setVerbose(false);
    // SetUp left the documents folder pointing at the fixtures, so this must exist before the path
    // below is resolved. In the other order the test would write its files among the fixtures.
    kittest::TemporaryFolders folders;
    const fs::path mine = kit::StorageFolders::resolve(kit::StorageFolder::Documents, VandrelAssetManager::USER_PUZZLE_FOLDER);
    const auto write = [&](const std::string& file, const std::string& text) {
        ASSERT_TRUE(kit::LocalFiles::write(mine / file, VandrelAssetManager::Bytes(text.begin(), text.end())));
    };
    // Fills the grid with the given number of '1' cells. A full 16 x 10 grid takes 160, so 159 is
    // one short; 40 cells do fill 8 x 5, so that puzzle is refused for its size alone.
    const auto puzzle = [](const std::string& name, const std::string& size, std::size_t cells) {
        return "<PuzzleData name=\"" + name + "\" " + size + " colours=\"" + std::string(cells, '1') + "\"/>";
    };
    write("Good.xml", puzzle("Good", R"(width="16" height="10")", 160));
    write("Small.xml", puzzle("Small", R"(width="8" height="5")", 40));
    // Gives no width or height, which the refusal reports as a grid of 0 x 0.
    write("Nothing.xml", puzzle("Nothing", "", 0));
    write("Short.xml", puzzle("Short", R"(width="16" height="10")", 159));
    // Valid in every respect but its name, which belongs to a puzzle in the shipped StageA folder
    // queued below.
    write("SAL2.xml", puzzle("SAL2", R"(width="16" height="10")", 160));
    write("Stage.xml", R"(<StageData name="A"/>)");
    write("Broken.xml", "<PuzzleData name=");
    write("notes.txt", "my puzzle ideas");
    write("Gone.xml", puzzle("Gone", R"(width="16" height="10")", 160));
    // The file has a name of its own but the puzzle inside is called Good again. The clash is
    // found by the puzzle's name, not the file's.
    write("Again.xml", puzzle("Good", R"(width="16" height="10")", 160));
    // A header claiming 16000 x 16000: decoded, four gigabytes of pixels from a file of a few bytes.
    const std::string hugeHeader("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x3e\x80\0\0\x3e\x80\x08\x06\0\0\0\0\0\0\0", 33);
    // The explicit length of 33 is needed because the header contains zero bytes; without it the
    // string would end at the first of them.
    write("Huge.png", hugeHeader);
    // Opening a FIFO for reading normally waits for a writer, and none exists here. The file type
    // must be checked before the open, or the test would hang.
    ASSERT_EQ(::mkfifo((mine / "Fifo.xml").c_str(), 0600), 0);
    // The name looks like a puzzle file, but reading it would never come to an end. The type that
    // counts is that of the link's target.
    fs::create_symlink("/dev/zero", mine / "Zero.xml");
    // A link back to the folder that contains it, which would send a plain recursive listing round
    // in circles.
    fs::create_symlink(mine, mine / "loop");
    fs::path deep = mine;
    // Makes one level more than the limit: with a limit of 8 the path ends in d9, and that folder
    // is the one named in the refusal.
    for (int depth = 1; depth <= AssetFiles::MAX_FOLDER_DEPTH + 1; ++depth) deep /= "d" + std::to_string(depth);
    write((deep / "Deep.xml").lexically_relative(mine).string(), puzzle("Deep", R"(width="16" height="10")", 160));
    // Created after the files are written, because the total number of lines is compared further
    // down and must cover just the queuing and the load.
    kit::LogCapture capture;
    assets->enqueue(mine);
    assets->enqueue(APP / "puzzles" / "StageA");
    // Removed between queuing and loading, so the file passes the listing and fails when it is
    // read.
    fs::remove(mine / "Gone.xml");
    loadAll();

    EXPECT_NE(assets->getPuzzle("Good"), nullptr);
    // The entry for Gone.xml stops after "cannot be read: " because the system's own wording
    // follows. The last entry names neither file, as either may be the one refused.
    const std::vector<std::string> expected = {
        "Puzzle file refused: " + (mine / "Small.xml").string() + ": its grid is 8 x 5, not 16 x 10",
        "Puzzle file refused: " + (mine / "Nothing.xml").string() + ": its grid is 0 x 0, not 16 x 10",
        "Puzzle file refused: " + (mine / "Short.xml").string() + ": its colours do not fill its grid",
        "Puzzle file refused: " + (mine / "SAL2.xml").string() + ": a shipped puzzle is named SAL2",
        "Puzzle file refused: " + (mine / "Stage.xml").string() + ": it holds StageData, not a PuzzleData",
        "failed to load bytes: " + (mine / "Broken.xml").string() + ": <PuzzleData name=",
        "Puzzle file refused: " + (mine / "notes.txt").string() + ": not a puzzle file",
        "Puzzle file refused: " + (mine / "Gone.xml").string() + ": cannot be read: ",
        "Puzzle file refused: " + (mine / "Huge.png").string() + ": its picture of 16000 x 16000 is larger than any the game ships",
        "Puzzle file refused: " + (mine / "Fifo.xml").string() + ": cannot be read: refused " +
            (mine / "Fifo.xml").string() + ": it is a FIFO, not a regular file",
        "Puzzle file refused: " + (mine / "Zero.xml").string() + ": cannot be read: refused " +
            (mine / "Zero.xml").string() + ": it is a device, not a regular file",
        "Puzzle file refused: " + (mine / "loop").string() + ": a folder already read",
        "Puzzle file refused: " + deep.string() + ": folders nested deeper than 8",
        // Which of the two files is read first is the listing's affair; the other is refused, naming the first.
        "already gives the puzzle Good",
    };
    for (const auto& line : expected) EXPECT_EQ(count(capture, line), 1u) << line;
    // The puzzle's own line about its colours is the only other one.
    EXPECT_EQ(capture.lines().size(), expected.size() + 1);
    EXPECT_EQ(count(capture, "data length: 159"), 1u);
    // SAL2 counts once, as the shipped puzzle, although the player's folder offers one too.
    EXPECT_EQ(assets->getAllPuzzles().size(), 3u) << "Good and the two shipped ones";
    EXPECT_EQ(assets->getTexture("Huge"), nullptr);
}

// The line is written whatever the verbose switch says, so it must not carry the file.
TEST_F(VandrelAssetManagerTest, anUnparsableTextIsLoggedByItsNameWithAShortPrintableExcerpt) {
    assets->setVerbose(false);
    const fs::path folder = fs::temp_directory_path() / ("pelk-junk-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    VandrelAssetManager::Bytes junk(3 * 1024 * 1024);
    // 251 is prime, so the values run through 0 to 250 in a scattered order, control characters
    // and bytes above 0x7F among them: index 1 gives 138, index 2 gives 25.
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    junk[0] = '<';
    ASSERT_TRUE(kit::LocalFiles::write(folder / "junk.xml", junk));
    assets->enqueue(folder / "junk.xml");
    // The same bytes without a file name, so the log line has to use the asset's name. Queued
    // last, it is loaded and logged first, which is the order of the heads below.
    assets->enqueue(VandrelAssetManager::EmbeddedAsset{"packedJunk", junk});
    kit::LogCapture capture;
    loadAll();
    fs::remove_all(folder);

    ASSERT_EQ(capture.lines().size(), 2u);
    const std::string heads[] = {"failed to load bytes: packedJunk: <", "failed to load bytes: " + (folder / "junk.xml").string() + ": <"};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& line = capture.lines()[i];
        SCOPED_TRACE(line);
        EXPECT_EQ(line.rfind(heads[i], 0), 0u);
        // The head already includes the '<', so at most 62 characters of a 3 MiB text may follow
        // it.
        EXPECT_LE(line.size(), heads[i].size() + 62);
        // Accepts the printable ASCII characters from 0x20 to 0x7E. Bytes above that fail whether
        // char is signed or not: as negative numbers they miss the lower bound, otherwise the
        // upper one.
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; }));
    }
}

TEST_F(VandrelAssetManagerTest, theTallSetReplacesTheMidSetsLayoutsOfTheSameName) {
    // Covers both ways the sets can arrive: together in one run, or the tall set in a second run
    // queued behind the first.
    for (bool oneRun : {true, false}) {
        // A fresh manager for each pass, so layouts left by the first pass cannot satisfy the
        // checks of the second.
        assets = std::make_shared<VandrelAssetManager>(1);
        assets->enqueue(APP / "layouts" / "iphone");
        // Returns before the run is finished. The run started by loadAll waits behind it, and a
        // single pump drains both.
        if (!oneRun) assets->loadQueue();
        assets->enqueue(APP / "layouts" / "iphone5");
        loadAll();
        ASSERT_NE(assets->getLayout("PuzzleSession"), nullptr);
        // In one run the set queued last is read first, yet its layout must be the one that stays.
        // Reading order therefore must not decide which record replaces the other.
        EXPECT_EQ(assets->getLayout("PuzzleSession")->item("grid")->y, 40) << oneRun;
        EXPECT_EQ(assets->getLayout("PuzzleSession")->item("grid")->scaleX, 64) << oneRun;
        EXPECT_EQ(assets->getLayout("Title")->item("classicButton")->y, 260) << oneRun;
        ASSERT_NE(assets->getLayout("HintPopupSelectNewUL"), nullptr) << oneRun;
        EXPECT_EQ(assets->getLayout("HintPopupSelectNewUL")->item("box")->width, 300) << oneRun;
    }
}

TEST_F(VandrelAssetManagerTest, aRunCalledDuringAnotherWaitsForItAndLoadsOnlyItsOwnEntries) {
    std::vector<std::string> trace;
    assets->enqueue(APP / "layouts" / "iphone");
    assets->loadQueue([&](double ratio) {
        if (ratio == 1)
            trace.push_back(std::string("first done, PuzzleSession y=") +
                            std::to_string(int(assets->getLayout("PuzzleSession")->item("grid")->y)));
    });
    // Lets one entry of the first run go by, so that the next folder is queued while that run is
    // under way.
    now += 1;
    loop.runDue();
    assets->enqueue(APP / "layouts" / "iphone5");
    std::vector<double> second;
    assets->loadQueue([&](double ratio) {
        if (second.empty()) trace.push_back("second starts");
        second.push_back(ratio);
    });
    // On an idle manager loadQueue reports 0 during the call. Here even that 0 has to wait.
    EXPECT_TRUE(second.empty()) << "waits for the first run";
    pump();
    // Both callbacks write to the same trace, which shows their order. A y of 20 at the end of the
    // first run proves that the tall set, whose grid is at 40, had not joined it.
    EXPECT_EQ(trace, (std::vector<std::string>{"first done, PuzzleSession y=20", "second starts"}));
    EXPECT_EQ(second.front(), 0);
    EXPECT_EQ(second.back(), 1);
    EXPECT_EQ(assets->getLayout("PuzzleSession")->item("grid")->y, 40);
}

TEST_F(VandrelAssetManagerTest, duplicateNamesKeepTheFirstExceptPuzzlesAndLayouts) {
    kit::LogCapture capture;
    const kit::Bitmap bitmap(2, 2);
    // Both textures come from the same bitmap, so their contents cannot tell them apart. The
    // checks here compare pointers to see which object was kept.
    auto firstTexture = kit::Texture::fromBitmap(bitmap);
    assets->addTexture("t", firstTexture);
    assets->addTexture("t", kit::Texture::fromBitmap(bitmap));
    EXPECT_EQ(assets->getTexture("t"), firstTexture);

    auto firstAtlas = std::make_shared<kit::TextureAtlas>(kit::Texture::fromBitmap(bitmap));
    assets->addTextureAtlas("a", firstAtlas);
    assets->addTextureAtlas("a", std::make_shared<kit::TextureAtlas>(kit::Texture::fromBitmap(bitmap)));
    EXPECT_EQ(assets->getTextureAtlas("a"), firstAtlas);

    auto firstTheme = std::make_shared<ThemeData>();
    assets->addTheme("th", firstTheme);
    assets->addTheme("th", std::make_shared<ThemeData>());
    EXPECT_EQ(assets->getTheme("th"), firstTheme);
    auto firstGroup = std::make_shared<SoundGroupData>();
    assets->addSoundGroup("g", firstGroup);
    assets->addSoundGroup("g", std::make_shared<SoundGroupData>());
    EXPECT_EQ(assets->getSoundGroup("g"), firstGroup);
    auto firstStamp = std::make_shared<StampData>();
    assets->addStamp("s", firstStamp);
    assets->addStamp("s", std::make_shared<StampData>());
    EXPECT_EQ(assets->getStamp("s"), firstStamp);
    auto firstMenu = std::make_shared<MenuData>();
    assets->addMenu("m", firstMenu);
    assets->addMenu("m", std::make_shared<MenuData>());
    EXPECT_EQ(assets->getMenu("m"), firstMenu);

    auto secondPuzzle = std::make_shared<PuzzleData>();
    // From here on the rule is reversed: the second puzzle and the second layout take the place of
    // the first.
    assets->addPuzzle("p", std::make_shared<PuzzleData>());
    assets->addPuzzle("p", secondPuzzle);
    EXPECT_EQ(assets->getPuzzle("p"), secondPuzzle);
    auto secondLayout = std::make_shared<LayoutData>();
    assets->addLayout("l", std::make_shared<LayoutData>());
    assets->addLayout("l", secondLayout);
    EXPECT_EQ(assets->getLayout("l"), secondLayout);

    for (const char* line : {"Duplicate texture name: t", "Duplicate texture atlas name: a", "Duplicate theme name: th",
                             "Duplicate soundGroup name: g", "Duplicate stamp name: s", "Duplicate menu name: m"}) {
        EXPECT_EQ(count(capture, std::string("[AssetManager] ") + line), 1u) << line;
    }
    EXPECT_EQ(count(capture, "Duplicate"), 6u) << "puzzles and layouts replace silently";
    // Two lines although the second group is refused: the line announces the attempt and is
    // written before the duplicate is turned away.
    EXPECT_EQ(count(capture, "[AssetManager] Adding Sound Group Data: g"), 2u);
    EXPECT_EQ(count(capture, "[AssetManager] Adding puzzle 'p'"), 2u);
}

TEST_F(VandrelAssetManagerTest, findsTexturesByPrefixAcrossLooseImagesAndAtlasesWithoutRegardToCase) {
    assets->enqueue(APP / "textures");
    loadAll();
    // Case matters in the prefix, so "Press_shadow_01" is left out.
    EXPECT_EQ(assets->getTextureNames("press_shadow"),
              (std::vector<std::string>{"press_shadow_02", "press_shadow_03"}));
    // The entry already present must survive, since this overload adds to the caller's list
    // instead of clearing it.
    std::vector<std::string> names{"first"};
    assets->getTextureNames(names, "");
    // An empty prefix matches all names. Case is ignored in the order: "Press_shadow_01" stands
    // between "loose" and "press_shadow_02" instead of ahead of the lower-case names.
    EXPECT_EQ(names, (std::vector<std::string>{"first", "logo", "loose", "Press_shadow_01", "press_shadow_02",
                                               "press_shadow_03"}));
    const auto textures = assets->getTextures("P");
    ASSERT_EQ(textures.size(), 1u);
    // Compares pointers, so the search must hand out the atlas's own texture object and not a new
    // one.
    EXPECT_EQ(textures[0], assets->getTextureAtlas("ui")->getTexture("Press_shadow_01"));
}

TEST_F(VandrelAssetManagerTest, registersEmbeddedAssetsByKind) {
    kit::LogCapture capture;
    auto bitmap = std::make_shared<const kit::Bitmap>(3, 1);
    // The record's name differs from the asset's name "layout" on purpose: the lookup below shows
    // that a layout is registered under the name in its text.
    const std::string layout = R"(<LayoutData name="Embedded"><item name="i" x="7"/></LayoutData>)";
    assets->enqueue(VandrelAssetManager::EmbeddedAsset{"picture", bitmap});
    assets->enqueue(
        VandrelAssetManager::EmbeddedAsset{"layout", VandrelAssetManager::Bytes(layout.begin(), layout.end())});
    // There is no file extension to go by, so the kind must be read from the leading bytes. The
    // refusal then uses the asset's name.
    assets->enqueue(VandrelAssetManager::EmbeddedAsset{"packed", VandrelAssetManager::Bytes{'A', 'T', 'F', 0}});
    loadAll();
    ASSERT_NE(assets->getTexture("picture"), nullptr);
    EXPECT_EQ(assets->getTexture("picture")->width(), 3);
    ASSERT_NE(assets->getLayout("Embedded"), nullptr);
    EXPECT_EQ(count(capture, "Unsupported asset type: compressed texture 'packed'"), 1u);
}

TEST_F(VandrelAssetManagerTest, nothingRunsOnceTheManagerIsGone) {
    int reports = 0;
    assets->enqueue(APP / "textures");
    assets->loadQueue([&](double) { ++reports; });
    // One turn puts the run in the middle, with entries still waiting when the manager is dropped.
    now += 1;
    loop.runDue();
    const int before = reports;
    // Root holds no copy in this test, so this gives up the fixture's last reference. A timeout
    // still in the loop must not keep the manager reporting.
    assets.reset();
    // The loop is turned on after the manager's end, because a leftover callback would show up
    // only now.
    pump();
    EXPECT_EQ(reports, before);
}

TEST_F(VandrelAssetManagerTest, theStageListerListsEveryPuzzleOfThePublishedManager) {
    // No manager is published yet, and the list must come back empty in that state.
    EXPECT_TRUE(PuzzleLister::listAllPuzzles().empty());
    // Root becomes a second owner, which is why TearDown resets both pointers.
    Root::assets = assets;
    assets->enqueue(APP / "puzzles");
    loadAll();
    std::vector<std::string> names;
    for (const auto& item : PuzzleLister::listAllPuzzles()) names.push_back(item.text);
    // The broken and refused puzzles of the folder do not appear, since they were never
    // registered. UserPuzzle is absent because the player's folder was not queued.
    EXPECT_EQ(names, (std::vector<std::string>{"A 5cloop1", "SAL1_TwoSides", "SAL2"}));
}

}  // namespace
}  // namespace pelk
