/*
 * Runs the application with its window turned off and steps its loop by hand, checking that
 * delayed calls fire and that the stage is told its size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kit/anim/Juggler.h"
#include "kit/app/Application.h"
#include "kit/display/ResizeEvent.h"
#include "kit/display/Stage.h"
#include "kit/events/Listener.h"

namespace {

TEST(WindowlessApplication, runsItsLoopAndTellsTheStageOfItsSizeWithoutOpeningAWindow) {
    kit::Application::Settings settings;
    settings.opensWindow = false;
    settings.windowWidth = 320;
    settings.windowHeight = 480;
    kit::Application app(settings);
    EXPECT_FALSE(app.isValid());
    EXPECT_EQ(app.windowWidth(), 320);
    EXPECT_DOUBLE_EQ(app.overlay()->stageWidth(), 320);

    std::vector<std::pair<int, int>> sizes;
    auto listener = kit::Listener::fromFunction([&](kit::Event& e) {
        const auto& resize = static_cast<kit::ResizeEvent&>(e);
        sizes.emplace_back(resize.width, resize.height);
    });
    // The listener joins after construction, so the 320 × 480 it hears is sent later than the
    // constructor.
    app.stage()->addEventListener(kit::Event::RESIZE, listener);
    int calls = 0;
    kit::Juggler::instance().delayCall([&] { ++calls; }, 0.6);
    app.runTurn(0.5);
    EXPECT_EQ(calls, 0);
    app.setWindowSize(640, 960);
    app.setWindowSize(480, 800);
    app.runTurn(0.25);
    // Two size changes between turns give one event with the last size; 640 × 960 is not reported.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{320, 480}, {480, 800}}));
    EXPECT_DOUBLE_EQ(app.overlay()->stageHeight(), 800);
    // 640 × 1136 units fitted into 480 × 800 pixels.
    EXPECT_NEAR(app.stage()->viewport().width, 800 * 640 / 1136.0, 1e-9);
    // 0.5 + 0.25 = 0.75 has passed the delay of 0.6.
    EXPECT_EQ(calls, 1);
}

}  // namespace
