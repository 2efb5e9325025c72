/*
 * Checks which asset folders the phone platform queues for a given scale, layout set and developer
 * mode, and what the asset manager holds once they are loaded. The choice depends on static values
 * in Constants, so each test sets those it needs and the fixture puts them back. Loading runs on
 * the shared run loop: a test queues folders, starts the queue and pumps the loop on a clock of
 * its own before it looks at the layouts. Tests that load layouts point the storage folders at the
 * fixture files and need a current GL context first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/PlatformAndroid.h"
#include "game/data/Constants.h"
#include "game/data/LayoutData.h"
#include "game/data/LayoutItem.h"
#include "game/data/MobileDeviceInfo.h"
#include "game/data/PuzzleLister.h"
#include "game/model/GameState.h"
#include "game/resourceManager/ResManager.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/render/HeadlessGl.h"
#include "kit/storage/LocalFiles.h"
#include "kit/storage/StorageFolders.h"
#include "kit/storage/TemporaryFolders.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"

namespace {

namespace fs = std::filesystem;
using pelk::Constants;
using pelk::PlatformAndroid;
using Groups = std::vector<std::vector<std::string>>;

const fs::path FIXTURES = fs::path(PELK_FIXTURES_DIR) / "assets";

// Deriving from Platform gives a plain static function access to install, so a test can drop the
// installed platform without an object of its own.
struct Uninstall : pelk::Platform {
    static void now() { install(nullptr); }
};

// The phone platform with the configuration its asset folders depend on, put back afterwards.
class PlatformAndroidAssetsTest : public ::testing::Test {
protected:
    // The clock source captures this fixture and reads its counter, so it must be taken out of the
    // shared loop before the fixture is destroyed.
    PlatformAndroidAssetsTest() : platform(PlatformAndroid::setPlatformNone()) {
        loop.clear();
        previousClock = loop.setClockSource([this] { return now; });
    }
    // Everything put back here is static and would leak into the next test: the configuration, the
    // shared asset manager, the puzzle list and the completion data. Waiting tasks are dropped
    // before the former clock returns, so none of them can run on it.
    ~PlatformAndroidAssetsTest() override {
        Constants::scaleFactor = scaleFactor;
        Constants::autoSize = autoSize;
        Constants::halfTheme = halfTheme;
        Constants::developerMode = developerMode;
        pelk::Root::assets.reset();
        pelk::PuzzleLister::instance().clear();
        pelk::GameState::completionData = nullptr;
        loop.clear();
        loop.setClockSource(previousClock);
        Uninstall::now();
    }

    // The folders of each call, relative to the storage folder each lies in.
    Groups relativeFolders() const {
        Groups groups;
        for (const auto& group : PlatformAndroid::resourceFolders()) {
            groups.emplace_back();
            for (const auto& path : group) {
                // The puzzles folder lies under Documents, not under the application folder, so a
                // path relative to "app" would be meaningless. It gets a label instead, which also
                // tells it apart from the plain "puzzles" entry of the same group.
                const bool isDocument = path == kit::StorageFolders::resolve(kit::StorageFolder::Documents, "PELK/puzzles");
                groups.back().push_back(isDocument ? "documents:PELK/puzzles"
                                                   : path.lexically_relative(folders.root / "app").generic_string());
            }
        }
        return groups;
    }
    void pump() {
        // Each turn moves the clock one unit on, so delayed tasks come due as well. The cap ends
        // the loop if a task keeps queueing itself; the checks that follow then fail instead of
        // the run hanging.
        for (int turn = 0; turn < 100000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
    }

    // Members are built in this order, so the temporary folders exist before the platform is made
    // and outlive it. The saved configuration further down is copied before a test body can change
    // it.
    kittest::TemporaryFolders folders;
    std::shared_ptr<PlatformAndroid> platform;
    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    double now = 0;
    const int scaleFactor = Constants::scaleFactor;
    const std::optional<std::string> autoSize = Constants::autoSize;
    const bool halfTheme = Constants::halfTheme;
    const bool developerMode = Constants::developerMode;
};

TEST_F(PlatformAndroidAssetsTest, foldersAreQueuedInThreeCallsForEachScaleAndLayoutSet) {
    const std::vector<std::string> data = {"documents:PELK/puzzles", "puzzles", "audio", "sounds", "themes"};
    const std::vector<std::string> tools = {"layouts/desktop_1080/Debug.xml", "layouts/desktop_1080/PuzzleMenu.xml",
                                            "layouts/desktop_1080/PuzzleSaveMenu.xml"};
    const auto then = [](std::vector<std::string> first, const std::vector<std::string>& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    };
    struct Case {
        int scale;
        std::optional<std::string> layoutSet;
        bool isDeveloper;
        Groups expected;
    };
    // Scale 2 alone selects the 2x textures; 3 falls back to 1x. The third group exists just for
    // "mid" and "tall", so with no layout set, or with "desktop", two groups come back, and
    // developer mode adds nothing to them. "tall" lists the mid folder before its own, and that
    // order lets the tall layouts win.
    const std::vector<Case> cases = {
        {1, "mid", false, {data, {"textures_png/1x"}, {"layouts/iphone"}}},
        {2, "mid", false, {data, {"textures_png/2x"}, {"layouts/iphone"}}},
        {2, "tall", false, {data, {"textures_png/2x"}, {"layouts/iphone", "layouts/iphone5"}}},
        {1, "tall", false, {data, {"textures_png/1x"}, {"layouts/iphone", "layouts/iphone5"}}},
        {3, std::nullopt, false, {data, {"textures_png/1x"}}},
        {1, "desktop", false, {data, {"textures_png/1x"}}},
        // The developer screens' files come after the phone set, in the same call.
        {1, "mid", true, {data, {"textures_png/1x"}, then({"layouts/iphone"}, tools)}},
        {2, "tall", true, {data, {"textures_png/2x"}, then({"layouts/iphone", "layouts/iphone5"}, tools)}},
        {1, std::nullopt, true, {data, {"textures_png/1x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + c.layoutSet.value_or("none") +
                     (c.isDeveloper ? " developer" : ""));
        Constants::scaleFactor = c.scale;
        Constants::autoSize = c.layoutSet;
        Constants::developerMode = c.isDeveloper;
        EXPECT_EQ(relativeFolders(), c.expected);
    }
}

TEST_F(PlatformAndroidAssetsTest, developerModeSaysWhichDeveloperLayoutFilesAreMissing) {
    ASSERT_TRUE(kit::HeadlessGl::makeCurrent());
    kit::StorageFolders::setPath(kit::StorageFolder::Application, FIXTURES / "app");
    kit::StorageFolders::setPath(kit::StorageFolder::Documents, FIXTURES / "documents");
    Constants::autoSize = "mid";
    // Every call builds a fresh asset manager and log capture, so the second run cannot pass or
    // fail on what the first one loaded or wrote.
    const auto missingLines = [this](bool isDeveloper) {
        Constants::developerMode = isDeveloper;
        kit::LogCapture log;
        auto assets = std::make_shared<pelk::VandrelAssetManager>(1);
        platform->addAllResources(*assets, pelk::MobileDeviceInfo());
        assets->loadQueue();
        pump();
        // The phone set still loads whole.
        EXPECT_NE(assets->getLayout("PuzzleSession"), nullptr);
        EXPECT_EQ(assets->getLayout("PuzzleMenu"), nullptr);
        std::vector<std::string> missing;
        for (const auto& line : log.lines()) {
            if (line.find("developer layout missing") != std::string::npos) missing.push_back(line);
        }
        return missing;
    };
    EXPECT_TRUE(missingLines(false).empty());
    const auto lines = missingLines(true);
    // One line for each of the three developer files, in the order they were queued, which makes
    // index 1 the one for PuzzleMenu.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "[Platform] developer layout missing: layouts/desktop_1080/PuzzleMenu.xml; the developer "
                        "panel and puzzle list are not built");
}

TEST_F(PlatformAndroidAssetsTest, inTheTallSetItsLayoutsReplaceTheMidSetsOfTheSameName) {
    ASSERT_TRUE(kit::HeadlessGl::makeCurrent());
    kit::StorageFolders::setPath(kit::StorageFolder::Application, FIXTURES / "app");
    kit::StorageFolders::setPath(kit::StorageFolder::Documents, FIXTURES / "documents");
    Constants::scaleFactor = 2;
    Constants::autoSize = "tall";
    auto assets = std::make_shared<pelk::VandrelAssetManager>(1);
    platform->addAllResources(*assets, pelk::MobileDeviceInfo());
    EXPECT_FALSE(assets->isLoading());  // the root scene starts the loading
    assets->loadQueue();
    pump();
    ASSERT_NE(assets->getLayout("PuzzleSession"), nullptr);
    EXPECT_EQ(assets->getLayout("PuzzleSession")->item("grid")->y, 40);
    ASSERT_NE(assets->getLayout("HintPopupSelectNewUL"), nullptr);
    // The next test shows that the iphone5 folder alone does not supply this layout. It comes from
    // the mid set here, so loading the tall set replaces layouts of the same name and keeps the
    // rest.
    EXPECT_EQ(assets->getLayout("HintPopupSelectNewUL")->item("box")->width, 300);
}

TEST_F(PlatformAndroidAssetsTest, aLayoutFolderLoadsAtOnceOnlyOnceTheAssetManagerExists) {
    ASSERT_TRUE(kit::HeadlessGl::makeCurrent());
    kit::StorageFolders::setPath(kit::StorageFolder::Application, FIXTURES / "app");
    // Root::assets has to be null at this point, which the fixture's destructor ensures between
    // its tests. The call then queues no work at all, and the later load starts from nothing.
    platform->loadLayout("layouts/iphone5");
    EXPECT_FALSE(loop.hasPending());

    pelk::Root::assets = std::make_shared<pelk::VandrelAssetManager>(1);
    platform->loadLayout("layouts/iphone5");
    // No loadQueue call was made: loadLayout starts the loading itself, unlike addAllResources,
    // which leaves the start to its caller.
    EXPECT_TRUE(pelk::Root::assets->isLoading());
    pump();
    ASSERT_NE(pelk::Root::assets->getLayout("Title"), nullptr);
    EXPECT_EQ(pelk::Root::assets->getLayout("Title")->item("classicButton")->y, 260);
    EXPECT_EQ(pelk::Root::assets->getLayout("HintPopupSelectNewUL"), nullptr);
}

TEST_F(PlatformAndroidAssetsTest, themeTexturesComeFromTheFolderOfTheThemeSize) {
    const auto app = [](const std::string& path) {
        return kit::StorageFolders::resolve(kit::StorageFolder::Application, path);
    };
    // A single byte is no image, but it is enough here because the test looks at the registered
    // file names alone.
    ASSERT_TRUE(kit::LocalFiles::write(app("themeTextures_png/full.png"), {1}));
    ASSERT_TRUE(kit::LocalFiles::write(app("themeTextures_png_half/half.png"), {1}));
    struct Case {
        bool isHalf;
        const char* registered;
        const char* absent;
    };
    for (const Case& c : {Case{false, "full.png", "half.png"}, Case{true, "half.png", "full.png"}}) {
        Constants::halfTheme = c.isHalf;
        // A new manager for each case keeps full.png of the first case from showing up as
        // registered in the second.
        pelk::ResManager resources;
        platform->addThemeTextures(resources);
        EXPECT_TRUE(resources.checkIsLoaded(c.registered));
        EXPECT_FALSE(resources.checkIsLoaded(c.absent));
    }
}

}  // namespace
