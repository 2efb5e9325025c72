/*
 * Tests how resource files become stores, how stores are loaded and how references keep them
 * alive. Directories are registered first, which reads no contents; a load then queues work on the
 * run loop, and the tests turn that loop by hand on a clock of their own. References are counted
 * per store, and an atlas store in turn holds its image store, so the last release of the atlas
 * frees the texture too. Themes sit on top as users of a shared atlas. The manager and the loop
 * are singletons, so the fixture clears both around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/ColourTheme.h"
#include "game/data/Constants.h"
#include "game/data/ThemeData.h"
#include "game/resourceManager/ResLoader.h"
#include "game/resourceManager/ResManager.h"
#include "game/resourceManager/ResStoreXML.h"
#include "kit/render/Bitmap.h"
#include "kit/render/GlContext.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/Texture.h"
#include "kit/render/TextureAtlas.h"
#include "kit/sound/Sound.h"
#include "kit/storage/LocalFiles.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"

namespace {

namespace fs = std::filesystem;

// A theme folder made on disk for each test: one 4 × 2 atlas image with two squares, and its XML.
class ResManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::HeadlessGl::makeCurrent());
        // The test's name is part of the path, so tests run side by side do not share a folder.
        folder = fs::temp_directory_path() / ("pelk-res-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run may have left the folder behind, and its files would be registered too.
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        kit::Bitmap image(4, 2);
        image.setPixel(0, 0, 0xFFFF0000);
        image.setPixel(2, 0, 0xFF00FF00);
        ASSERT_TRUE(image.savePng((folder / "theme1_full.png").string()));
        // The fold frames are listed in reverse order, and only sq1 has any. Both squares have a
        // static texture.
        writeText(folder / "theme1_full.xml",
                  R"(<TextureAtlas imagePath="theme1_full.png">)"
                  R"(<SubTexture name="sq1_static_0000" x="0" y="0" width="2" height="2"/>)"
                  R"(<SubTexture name="sq2_static_0000" x="2" y="0" width="2" height="2"/>)"
                  R"(<SubTexture name="sq1_fold_0001" x="0" y="0" width="1" height="1"/>)"
                  R"(<SubTexture name="sq1_fold_0000" x="1" y="0" width="1" height="1"/>)"
                  R"(</TextureAtlas>)");
        writeText(folder / "sub" / "notes.txt", "not a resource");
        writeText(folder / ".hidden.png", "skipped");
        manager.clear();
        loop.clear();
        // Time stands still unless a test raises now. The lambda reads this fixture, so TearDown
        // must put the old clock back before the fixture is gone.
        previousClock = loop.setClockSource([this] { return now; });
        pelk::Constants::halfTheme = false;
    }

    void TearDown() override {
        manager.clear();
        loop.clear();
        loop.setClockSource(previousClock);
        fs::remove_all(folder);
    }

    static void writeText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // Runs the loop until nothing waits, a millisecond a turn.
    void pump() {
        // The cap ends a load that never finishes, so the test fails on its expectations and does
        // not hang.
        for (int turn = 0; turn < 1000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
    }

    std::shared_ptr<pelk::ThemeData> theme(const std::string& name, int colours) {
        auto data = std::make_shared<pelk::ThemeData>();
        data->name = name;
        // The texture name is fixed while the theme name varies, so themes of different names ask
        // for the same atlas file.
        data->squareTextureName = "theme1";
        data->numColours = colours;
        return data;
    }

    pelk::ResManager& manager = pelk::ResManager::instance();
    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    double now = 0;
    fs::path folder;
};

TEST_F(ResManagerTest, registersFilesOnceWithoutLoadingThem) {
    kit::LogCapture log;
    manager.addDirectories({folder, folder / "missing"});
    manager.addDirectories({folder});
    // True here means registered: the store of the same image is still unloaded three lines below.
    EXPECT_TRUE(manager.checkIsLoaded("theme1_full.xml"));
    EXPECT_TRUE(manager.checkIsLoaded("theme1_full.png"));
    EXPECT_FALSE(manager.checkIsLoaded(".hidden.png"));
    EXPECT_FALSE(manager.getStoreFromName("theme1_full.png")->loaded);
    EXPECT_TRUE(log.contains("[Res Manager] File or directory not found: '" + (folder / "missing").string() + "'"));
    // The file lies in a subfolder, so this message also shows that the scan goes down into
    // folders.
    EXPECT_TRUE(log.contains("[Res Manager] Ignoring unsupported file 'notes.txt'"));
    // The second pass over the folder meets the PNG and the XML again, which makes 2. The text
    // file and the hidden file never became stores and add nothing.
    int duplicates = 0;
    for (const auto& line : log.lines()) duplicates += line.find("Found duplicate resource") != std::string::npos;
    EXPECT_EQ(duplicates, 2);
    EXPECT_EQ(manager.getReference("unknown.xml"), nullptr);
}

TEST_F(ResManagerTest, atlasIsFreedAtTheLastReleaseAndReadAgainByTheNextLoad) {
    manager.addDirectories({folder});
    bool completed = false;
    // Only the XML is asked for; its image is loaded along with it.
    manager.load([&] { completed = true; }, nullptr, {"theme1_full.xml"});
    pump();
    ASSERT_TRUE(completed);
    auto first = manager.getReference("theme1_full.xml");
    auto second = manager.getReference("theme1_full.xml");
    ASSERT_TRUE(first && first->atlas());
    auto texture = first->atlas()->texture();
    auto image = manager.getStoreFromName("theme1_full.png");
    // Two references to the atlas are out, but the image counts 1: the atlas holds it once,
    // however many users the atlas has.
    EXPECT_EQ(image->refCount, 1);

    // The atlas count goes from 2 to 1 here and the texture must survive; the next release takes
    // it to 0.
    manager.releaseReference(first);
    EXPECT_FALSE(texture->isDisposed());
    manager.releaseReference(second);
    EXPECT_TRUE(texture->isDisposed());
    // The caller's pointer is still valid after the release, but the reference behind it has been
    // emptied.
    EXPECT_FALSE(first->hasResource());
    EXPECT_FALSE(image->loaded);

    // Freeing drops the contents and not the registration, so the same name loads again without
    // another scan.
    manager.load(nullptr, nullptr, {"theme1_full.xml"});
    pump();
    auto again = manager.getReference("theme1_full.xml");
    ASSERT_TRUE(again->atlas());
    EXPECT_FALSE(again->atlas()->texture()->isDisposed());
}

TEST_F(ResManagerTest, twoThemesOnOneAtlasShareItUntilBothLetGo) {
    manager.addDirectories({folder});
    auto four = theme("theme1", 4);
    auto three = theme("theme1_three", 3);
    int done = 0;
    // Both loads are requested before the loop turns, so the second arrives while the atlas is
    // still on its way.
    four->loadAssets([&] { ++done; });
    three->loadAssets([&] { ++done; });
    pump();
    ASSERT_EQ(done, 2);
    ASSERT_TRUE(four->atlas && three->atlas);
    EXPECT_EQ(four->atlas, three->atlas);
    auto texture = four->atlas->texture();

    auto statics = pelk::ColourTheme::getStaticTextures(*three);
    ASSERT_TRUE(statics.has_value());
    // The size follows the theme's colour count, not the atlas: 3 entries, with a null for the
    // colour that has no square.
    EXPECT_EQ(statics->size(), 3u);
    EXPECT_NE((*statics)[0], nullptr);
    EXPECT_EQ((*statics)[2], nullptr);  // the fixture atlas has two colours
    auto folds = pelk::ColourTheme::getFoldingTextureGroups(*four);
    ASSERT_EQ(folds.size(), 4u);
    // The two sq1_fold frames form the first group; there is still one group per colour, 4 in all.
    EXPECT_EQ(folds[0].size(), 2u);

    // A second load of a theme that holds the atlas takes no further reference.
    four->loadAssets([&] { ++done; });
    pump();
    EXPECT_EQ(manager.getStoreFromName("theme1_full.xml")->refCount, 2);

    // The second unload must do nothing. If it released again, the count would go from 2 to 0 and
    // take the texture from the other theme.
    four->unloadAssets();
    four->unloadAssets();
    EXPECT_FALSE(texture->isDisposed());
    EXPECT_FALSE(pelk::ColourTheme::getStaticTextures(*four).has_value());
    EXPECT_TRUE(pelk::ColourTheme::getFoldingTextureGroups(*four).empty());
    three->unloadAssets();
    EXPECT_TRUE(texture->isDisposed());

    // A theme can load again after unloading, even once the atlas has been freed.
    three->loadAssets([&] { ++done; });
    pump();
    ASSERT_TRUE(three->atlas);
    EXPECT_FALSE(three->atlas->texture()->isDisposed());
}

TEST_F(ResManagerTest, aThemeGoneBeforeItsAtlasArrivesTakesNoReferenceAndCallsNothing) {
    manager.addDirectories({folder});
    auto gone = theme("theme1", 4);
    int done = 0;
    gone->loadAssets([&] { ++done; });
    // This drops the only owner while the load is still queued, so the completion has to notice
    // that the theme is gone.
    gone.reset();
    // Under the sanitizers a completion that reached the freed theme fails here.
    pump();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(manager.getStoreFromName("theme1_full.xml")->refCount, 0) << "nobody is left to release it";
}

// A bitmap-font description is XML: read as a document, never handed to the image decoder.
TEST_F(ResManagerTest, fntFilesAreXmlStores) {
    writeText(folder / "face.fnt", R"(<font><info face="Face"/><pages><page id="0" file="face.png"/></pages></font>)");
    // The upper-case extension checks that file types are matched without regard to case.
    writeText(folder / "Loud.FNT", R"(<font/>)");
    manager.addDirectories({folder});
    for (const char* name : {"face.fnt", "Loud.FNT"}) {
        EXPECT_NE(std::dynamic_pointer_cast<pelk::ResStoreXML>(manager.getStoreFromName(name)), nullptr) << name;
    }
    kit::LogCapture log;
    manager.load(nullptr, nullptr, {"face.fnt"});
    pump();
    // The file parses but its root is no atlas, so this message proves it went through the XML
    // path.
    EXPECT_TRUE(log.contains("[ResLoader] XML is no texture atlas: face.fnt"));
    EXPECT_FALSE(log.contains("undecodable image"));
}

TEST_F(ResManagerTest, halfSizeThemesLoadTheHalfAtlasOfTheSharedTexture) {
    pelk::Constants::halfTheme = true;
    // The file name is built from the texture name, theme1, and not from the theme's own name.
    EXPECT_EQ(theme("theme1_three", 3)->atlasFileName(), "theme1_half.xml");
    pelk::Constants::halfTheme = false;
    EXPECT_EQ(theme("theme1_three", 3)->atlasFileName(), "theme1_full.xml");
}

TEST_F(ResManagerTest, themeWithoutItsAtlasFileStillCompletes) {
    auto missing = theme("nothing", 4);
    // No directory was registered, so the manager knows no such atlas and the theme has nothing to
    // queue.
    missing->squareTextureName = "absent";
    bool done = false;
    missing->loadAssets([&] { done = true; });
    EXPECT_TRUE(done);  // a loader with nothing queued completes at once
    EXPECT_EQ(missing->atlas, nullptr);
}

TEST_F(ResManagerTest, loaderOfLoadedStoresTakesOneStepEachAndReadsNothing) {
    manager.addDirectories({folder});
    manager.load(nullptr, nullptr, {"theme1_full.png"});
    pump();
    auto image = manager.getStoreFromName("theme1_full.png");
    ASSERT_TRUE(image->loaded);
    auto texture = image->reference->texture();

    std::vector<double> progress;
    bool completed = false;
    auto loader = pelk::ResLoader::create(manager, [&] { completed = true; }, [&](double p) { progress.push_back(p); });
    // The same store is queued twice on purpose: each entry is a step of its own, so progress goes
    // 0, 1/2, 2/2.
    loader->enqueue(image);
    loader->enqueue(image);
    ASSERT_TRUE(loader->load());
    // The first report comes from within load(), before the loop has turned.
    EXPECT_EQ(progress, std::vector<double>{0.0});
    now += 1;
    loop.runDue();
    now += 1;
    loop.runDue();
    EXPECT_TRUE(completed);
    EXPECT_EQ(progress, (std::vector<double>{0.0, 0.5, 1.0}));
    // The same texture object as before shows that the file was not read a second time.
    EXPECT_EQ(image->reference->texture(), texture);
}

TEST_F(ResManagerTest, secondLoaderWaitsForAStoreTheFirstIsReading) {
    manager.addDirectories({folder});
    int completed = 0;
    manager.load([&] { ++completed; }, nullptr, {"theme1_full.png"});
    // Requested before the loop turns, so the store is not loaded yet and a careless second loader
    // would read it again.
    manager.load([&] { ++completed; }, nullptr, {"theme1_full.png"});
    std::shared_ptr<kit::Texture> first;
    for (int turn = 0; turn < 1000 && loop.hasPending(); ++turn) {
        now += 1;
        loop.runDue();
        auto texture = manager.getStoreFromName("theme1_full.png")->reference->texture();
        // The first texture seen is kept, and every later turn must show the same one. A second
        // read would replace it and fail the comparison.
        if (texture && !first) first = texture;
        if (first) {
            EXPECT_EQ(texture, first);
        }
    }
    EXPECT_EQ(completed, 2);
    ASSERT_NE(first, nullptr);
}

TEST_F(ResManagerTest, brokenFilesLeaveTheirStoresUnloadedAndTheLoaderGoesOn) {
    // Four ways to fail: XML that breaks off, an atlas whose image is not registered, a PNG that
    // does not decode, and sound XML that is no atlas.
    writeText(folder / "broken.xml", "<TextureAtlas imagePath=");
    writeText(folder / "orphan.xml", R"(<TextureAtlas imagePath="nowhere.png"/>)");
    writeText(folder / "bad.png", "not a picture");
    writeText(folder / "plain.xml", R"(<ThemeData name="t"/>)");
    // The parser quotes an element's name in its message, and a name may hold any byte above 127.
    const std::string junk = "<a" + std::string(1024 * 1024, '\xc3') + "></b>";
    writeText(folder / "junk.xml", junk);
    manager.addDirectories({folder});
    kit::LogCapture log;
    bool completed = false;
    manager.load([&] { completed = true; }, nullptr,
                 {"broken.xml", "orphan.xml", "bad.png", "plain.xml", "ghost.xml", "junk.xml"});
    pump();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.contains("[ResLoader] XML does not parse: junk.xml: "));
    for (const auto& line : log.lines()) {
        // Messages must be cut short and kept to printable ASCII, whatever the file contains. The
        // range test rejects bytes above 127 whether char is signed or not.
        EXPECT_LT(line.size(), 300u);
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) << line;
    }
    EXPECT_TRUE(log.contains("[Res Manager] Error, resource not found: ghost.xml"));
    for (const char* name : {"broken.xml", "orphan.xml", "bad.png", "plain.xml"}) {
        EXPECT_FALSE(manager.getStoreFromName(name)->loaded) << name;
        // A store that failed to load still hands out a reference, only an empty one, and it is
        // released like any other.
        auto reference = manager.getReference(name);
        EXPECT_FALSE(reference->hasResource()) << name;
        manager.releaseReference(reference);
    }
}

TEST_F(ResManagerTest, soundStoresDecodeTheirFileAndRefuseOthers) {
    fs::copy_file(fs::path(PELK_FIXTURES_DIR) / "sound" / "tone.mp3", folder / "tone.mp3");
    // The extension is right and the contents are not, so the file gets a store and fails only
    // when it is decoded.
    fs::copy_file(fs::path(PELK_FIXTURES_DIR) / "sound" / "notasound.mp3", folder / "notasound.mp3");
    manager.addDirectories({folder});
    manager.load(nullptr, nullptr, {"tone.mp3", "notasound.mp3"});
    pump();
    auto tone = manager.getStoreFromName("tone.mp3");
    ASSERT_TRUE(tone->loaded);
    EXPECT_GT(tone->reference->sound()->lengthMilliseconds(), 0);
    EXPECT_FALSE(manager.getStoreFromName("notasound.mp3")->loaded);
}

TEST_F(ResManagerTest, loadingWithoutAGpuContextIsRefused) {
    manager.addDirectories({folder});
    // Read before the context is lost, because contextResumed below is given this earlier value.
    const auto generation = kit::GlContext::generation();
    kit::GlContext::contextLost();
    kit::LogCapture log;
    auto loader = pelk::ResLoader::create(manager, [] {});
    loader->enqueue(manager.getStoreFromName("theme1_full.png"));
    EXPECT_FALSE(loader->load());
    // The context state is shared by the whole process, so it is restored for the tests that
    // follow.
    kit::GlContext::contextResumed(generation);
    EXPECT_TRUE(log.contains("[ResLoader] "));
    // A refused load must leave no work behind on the loop.
    EXPECT_FALSE(loop.hasPending());
}

}  // namespace
