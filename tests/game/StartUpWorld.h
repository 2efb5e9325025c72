#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/PelkClip_resize.h"
#include "game/Pelk_Android.h"
#include "game/Platform.h"
#include "game/data/Constants.h"
#include "game/data/PuzzleLister.h"
#include "game/model/GameState.h"
#include "game/resourceManager/ResManager.h"
#include "game/scenes/Root.h"
#include "game/view/ThumbnailCache.h"
#include "kit/anim/Juggler.h"
#include "kit/app/Application.h"
#include "kit/display/Stage.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/ImageDecoder.h"
#include "kit/service/Analytics.h"
#include "kit/sound/SoundMixer.h"
#include "kit/storage/StorageFolders.h"
#include "kit/storage/TemporaryFolders.h"
#include "kit/sys/Desktop.h"
#include "kit/sys/RecordingDesktop.h"
#include "kit/time/RunLoop.h"

namespace startup_test {

namespace fs = std::filesystem;

inline const fs::path FIXTURE_ASSETS = fs::path(PELK_FIXTURES_DIR) / "assets";

// The game started on a shell that opens no window, over a surfaceless GL context, with both clocks in the
// test's hands and a desktop that only records. Each test launches it at the window size it needs.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::HeadlessGl::makeCurrent());
        loop.clear();
        previousClock = loop.setClockSource([this] { return now; });
        previousDesktop = kit::Desktop::install(desktop);
        kit::StorageFolders::setPath(kit::StorageFolder::Application, FIXTURE_ASSETS / "app");
        kit::StorageFolders::setPath(kit::StorageFolder::Documents, FIXTURE_ASSETS / "documents");
        pelk::GameState::resetInstance();
        pelk::PuzzleLister::instance().clear();
        kit::Analytics::reset();
        pelk::Constants::tableLoaded = false;
        pelk::Constants::autoSize.reset();
    }

    void TearDown() override {
        if (entry) entry->removeFromParent(true);
        entry.reset();
        app.reset();
        pelk::ThumbnailCache::instance().clear();
        kit::Juggler::instance().purge();
        kit::SoundMixer::instance().stopAll();
        loop.clear();
        loop.setClockSource(previousClock);
        kit::ImageDecoder::instance().setHoldsPictures(false);
        kit::Desktop::install(previousDesktop);
        pelk::Root::assets.reset();
        pelk::PuzzleLister::instance().clear();
        pelk::GameState::completionData = nullptr;
        pelk::GameState::resetInstance();
        pelk::ResManager::instance().clear();
        Uninstall::now();
        pelk::Constants::scaleFactor = 1;
        pelk::Constants::tableLoaded = false;
        pelk::Constants::autoSize.reset();
    }

    // Makes the application and the entry object; nothing has run yet. A DPI of 0 keeps the shell's own rule,
    // which makes any window 640 units wide.
    void launch(int width = 450, int height = 800, double dpi = 0) {
        kit::Application::Settings settings = pelk::Pelk_Android::windowSettings();
        settings.opensWindow = false;
        settings.isResizable = !isPhoneScreen;
        settings.windowWidth = width;
        settings.windowHeight = height;
        app = std::make_unique<kit::Application>(settings);
        if (dpi > 0) app->setScreenDpi(dpi);
        entry = std::make_shared<pelk::Pelk_Android>(*app);
        app->overlay()->addChild(entry);
    }

    // The first turn: the first resize, then the root's creation and the first join. The clocks stand still.
    void firstTurn() { app->runTurn(-1); }

    // Frames of 1/60 s (the last one shorter), each after the millisecond clock's turns that precede it.
    void advance(double seconds) {
        constexpr double FRAME = 1.0 / 60;
        while (seconds > 1e-9) {
            const double step = std::min(FRAME, seconds);
            for (int turn = 0; turn < turnsPerFrame; ++turn) {
                now += step * 1000 / turnsPerFrame;
                app->runTurn(-1);
            }
            app->runTurn(step);
            seconds -= step;
        }
    }

    // The millisecond clock alone, as in the background where no frames are drawn.
    void waitMilliseconds(double milliseconds) {
        now += milliseconds;
        app->runTurn(-1);
    }

    // Turns until the asset queue and everything it started have run out.
    void settle() {
        for (int turn = 0; turn < 100000 && loop.hasPending(); ++turn) {
            now += 1;
            app->runTurn(-1);
        }
    }

    pelk::PelkClip_resize& startUp() const { return *entry->startUp(); }
    pelk::Root* root() const { return startUp().rootScene().get(); }

    struct Uninstall : pelk::Platform {
        static void now() { install(nullptr); }
    };

    kittest::TemporaryFolders folders;
    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    double now = 0;
    // The headless program gives the millisecond clock 16 turns a frame.
    int turnsPerFrame = 4;
    // A screen the player does not size, as a phone's: its resizes measure the screen anew, where a desktop
    // window's keep the screen once the menu exists and serve only the layouts' proportions.
    bool isPhoneScreen = false;
    std::shared_ptr<kit::RecordingDesktop> desktop = std::make_shared<kit::RecordingDesktop>();
    std::shared_ptr<kit::Desktop> previousDesktop;
    std::unique_ptr<kit::Application> app;
    std::shared_ptr<pelk::Pelk_Android> entry;
};

}  // namespace startup_test
