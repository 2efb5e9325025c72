/*
 * Checks what the installed platform answers: nothing before start-up, then the phone target's own
 * answers, then those of the bare base class. The installed instance is state shared by the whole
 * process, so the fixture uninstalls it around each test. Start-up pictures come out as shared
 * pointers, which lets one test follow their lifetime through weak pointers and another decode
 * their bytes and hold them against the atlas that describes them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/Platform.h"
#include "game/PlatformAndroid.h"
#include "game/view/OnlyAtlas.h"
#include "kit/render/Bitmap.h"
#include "kit/storage/TemporaryFolders.h"

namespace {

// Reaches the protected install to put the game back in its state before start-up.
struct PlatformReset : pelk::Platform {
    static void uninstall() { install(nullptr); }
};

// Every file below a folder, with its size.
std::map<std::string, std::uintmax_t> filesUnder(const std::filesystem::path& folder) {
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Only regular files enter the map, so two snapshots compare equal when they hold the same
        // paths with the same sizes.
        if (entry.is_regular_file()) files[entry.path().string()] = entry.file_size();
    }
    return files;
}

class PlatformTest : public ::testing::Test {
protected:
    // An instance left by an earlier test in the same process would break the expectation that
    // none exists at first.
    void SetUp() override { PlatformReset::uninstall(); }
    void TearDown() override { PlatformReset::uninstall(); }
    // The phone target reads its stored files from these.
    kittest::TemporaryFolders folders;
};

TEST_F(PlatformTest, hasNoInstanceUntilTheTargetInstallsOne) {
    EXPECT_EQ(pelk::Platform::instance(), nullptr);
    auto platform = pelk::PlatformAndroid::setPlatformNone();
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(pelk::Platform::instance(), platform.get());
    // The first platform is still held here, so the second cannot reuse its address, and a match
    // with the second proves that the instance was replaced.
    auto second = pelk::PlatformAndroid::setPlatformNone();
    EXPECT_EQ(pelk::Platform::instance(), second.get());
}

// This target keeps no edited puzzle, and its other operations here have nothing to do: none may write a file.
TEST_F(PlatformTest, androidSavesNoPuzzleAndItsEmptyOperationsWriteNoFile) {
    auto platform = pelk::PlatformAndroid::setPlatformNone();
    // Taken after the platform is made, so that files written while making it would not count
    // against the calls below.
    const auto before = filesUnder(folders.root);
    EXPECT_FALSE(platform->savePuzzletoFile("<PuzzleData name=\"x\"/>", "x"));
    platform->setCanSleep(false);
    platform->setAudioToAmbient();
    platform->loadSaveXML();
    platform->close();
    EXPECT_EQ(filesUnder(folders.root), before);
}

// The start-up reads each picture once and clears it, so that its bytes are freed: nothing else may hold them.
TEST_F(PlatformTest, startUpPicturesAreFreedOnceTheStartUpClearsThem) {
    auto platform = pelk::PlatformAndroid::setPlatformNone();
    // The getters' temporaries die with this statement and weak pointers keep nothing alive. A
    // picture built just for the call would therefore have expired by the next check.
    const std::vector<std::weak_ptr<const void>> held = {
        platform->Background(),      platform->BackgroundHD(),    platform->preloadImage(),
        platform->preloadImageHD(),  platform->preloadImageXML(), platform->preloadImageXMLHD()};
    for (const auto& picture : held) ASSERT_FALSE(picture.expired());
    platform->setBackground(nullptr);
    platform->setBackgroundHD(nullptr);
    platform->setPreloadImage(nullptr);
    platform->setPreloadImageHD(nullptr);
    platform->setPreloadImageXML(nullptr);
    platform->setPreloadImageXMLHD(nullptr);
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_TRUE(held[i].expired()) << i;
    EXPECT_EQ(platform->Background(), nullptr);
    EXPECT_EQ(platform->preloadImageXMLHD(), nullptr);
    // A second platform copies them out of the program again.
    EXPECT_NE(pelk::PlatformAndroid::setPlatformNone()->Background(), nullptr);
}

TEST_F(PlatformTest, androidAnswersTheEmbeddedStartUpPicturesWithTheSplashLogoInsideThePreloadAtlas) {
    // The returned pointer is dropped at once, so the raw pointer below stays valid only while the
    // platform remains installed.
    pelk::PlatformAndroid::setPlatformNone();
    pelk::Platform* platform = pelk::Platform::instance();
    const struct {
        pelk::Platform::Picture picture;
        pelk::Platform::AtlasXML xml;
        double scale;
    } sets[] = {{platform->preloadImage(), platform->preloadImageXML(), 1},
                {platform->preloadImageHD(), platform->preloadImageXMLHD(), 2}};
    for (const auto& set : sets) {
        ASSERT_NE(set.picture, nullptr);
        ASSERT_NE(set.xml, nullptr);
        const auto bitmap = kit::Bitmap::decode(*set.picture);
        ASSERT_TRUE(bitmap.has_value());
        const pelk::OnlyAtlas atlas(*set.xml, set.scale);
        const auto logo = atlas.getRegion("Default_logo_Both");
        ASSERT_TRUE(logo.has_value()) << set.scale;
        EXPECT_GT(logo->width, 0);
        // The atlas gives regions in unscaled units, and the scale turns them into bitmap pixels.
        // In the HD set, a region ending at 300 needs a bitmap at least 600 pixels wide.
        EXPECT_LE((logo->x + logo->width) * set.scale, bitmap->width());
        EXPECT_LE((logo->y + logo->height) * set.scale, bitmap->height());
    }
    ASSERT_NE(platform->Background(), nullptr);
    ASSERT_NE(platform->BackgroundHD(), nullptr);
    const auto background = kit::Bitmap::decode(*platform->Background());
    const auto backgroundHD = kit::Bitmap::decode(*platform->BackgroundHD());
    ASSERT_TRUE(background && backgroundHD);
    EXPECT_EQ(backgroundHD->width(), 2 * background->width());
}

TEST_F(PlatformTest, baseBehaviourAnswersFalseAndNull) {
    // Bare overrides nothing, so each answer below comes from Platform itself.
    struct Bare : pelk::Platform {
        static void installBare() { install(std::shared_ptr<Bare>(new Bare())); }
    };
    Bare::installBare();
    pelk::Platform* platform = pelk::Platform::instance();
    EXPECT_FALSE(platform->saveBytes({0, 4}));
    EXPECT_FALSE(platform->savePuzzletoFile("", ""));
    EXPECT_EQ(platform->Background(), nullptr);
    // The picture is empty but not null, so reading null back shows that the base setter keeps
    // nothing.
    auto picture = std::make_shared<const pelk::Platform::Bytes>();
    platform->setPreloadImage(picture);
    EXPECT_EQ(platform->preloadImage(), nullptr);
    EXPECT_EQ(platform->loadResume(7), nullptr);
}

}  // namespace
