/*
 * Builds the title page in a simulated menu world and checks its developer button, the fade of its
 * group buttons and its completion figure. Each case adds the page to the world's stage, then
 * moves time on or taps, and reads the page's controls.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/model/GameState.h"
#include "game/view/PercentageIcon.h"
#include "game/view/TitlePage.h"
#include "kit/display/Button.h"
#include "kit/text/TextField.h"
#include "game/scenes/MenuWorld.h"

namespace {

using menu_test::MenuWorld;
using pelk::TitlePage;

// The page must be on the stage before the world can tap it or its bounds can be measured there.
std::shared_ptr<TitlePage> build(MenuWorld& world) {
    auto page = std::make_shared<TitlePage>(world.assets->getLayout("Table").get(), world.assets->getLayout("Title").get());
    world.stage->addChild(page);
    return page;
}

TEST(TitlePage, theDeveloperButtonIsSetUpOnceWhenThePageIsBuilt) {
    for (bool isDeveloperMode : {false, true}) {
        SCOPED_TRACE(isDeveloperMode);
        MenuWorld world(false, isDeveloperMode);
        auto page = build(world);
        const auto& button = page->debugButton();
        EXPECT_EQ(button->visible(), isDeveloperMode);
        EXPECT_EQ(button->touchable(), isDeveloperMode);
        EXPECT_DOUBLE_EQ(button->alpha(), isDeveloperMode ? 1 : 0);
        // Flips the global setting after the page is built. The button must keep the state it was
        // given at construction, both in visibility and in its response to a tap.
        pelk::Constants::developerMode = !isDeveloperMode;
        world.advance(0.1);
        EXPECT_EQ(button->visible(), isDeveloperMode);
        int taps = 0;
        button->addEventListener(kit::Event::TRIGGERED, kit::Listener::fromFunction([&taps](kit::Event&) { ++taps; }));
        world.tap(world.centreOf(*button));
        EXPECT_EQ(taps, isDeveloperMode ? 1 : 0);
    }
}

TEST(TitlePage, theGroupButtonsFadeInAndTheCompletionShowsWhenAsked) {
    MenuWorld world;
    auto page = build(world);
    EXPECT_DOUBLE_EQ(page->classicButton()->alpha(), 0);
    EXPECT_DOUBLE_EQ(page->premiumButton()->alpha(), 0);
    world.advance(0.15);
    // Half shown after 0.15 s and fully shown by 0.32 s. The tolerance leaves room for the size of
    // the world's time steps.
    EXPECT_NEAR(page->premiumButton()->alpha(), 0.5, 0.06);
    world.advance(0.17);
    EXPECT_DOUBLE_EQ(page->classicButton()->alpha(), 1);
    EXPECT_DOUBLE_EQ(page->premiumButton()->alpha(), 1);
    // Centred on the page whatever the layout's x.
    const kit::Rectangle premium = page->premiumButton()->getBounds(world.stage.get());
    EXPECT_NEAR(premium.x + premium.width / 2, MenuWorld::WIDTH / 2, 1e-6);

    const auto& text = page->percentageIcon()->textPercent();
    EXPECT_EQ(text->text(), "0%");
    pelk::GameState::instance().setLevelDone("SAL1_TwoSides", 1, false);
    // Recording a finished level does not change the text by itself; the page shows it after
    // refreshPercentage().
    EXPECT_EQ(text->text(), "0%");
    page->refreshPercentage();
    EXPECT_EQ(text->text(), "1%");
}

}  // namespace
