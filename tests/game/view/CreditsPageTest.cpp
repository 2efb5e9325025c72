/*
 * Builds the credits page from the menu world's layouts, adds it to the stage and reads its column
 * back: which texts stand there, which option boxes are ticked, and where the rows and
 * game-service buttons lie. The options and the store name are process-wide values, so each test
 * sets the ones it needs before the page is built. Positions are compared with values worked out
 * from the same layouts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/Configuration.h"
#include "game/data/LayoutData.h"
#include "game/model/GameState.h"
#include "game/view/CreditsPage.h"
#include "kit/display/Button.h"
#include "kit/text/TextField.h"
#include "kit/ui/Check.h"
#include "game/scenes/MenuWorld.h"

namespace {

using menu_test::MenuWorld;
using pelk::CreditsPage;

std::shared_ptr<CreditsPage> build(MenuWorld& world) {
    auto page = std::make_shared<CreditsPage>(world.assets->getLayout("Table").get(),
                                              world.assets->getLayout("Credits").get());
    world.stage->addChild(page);
    return page;
}

// Keeps the direct children that cast to a text field, in display order; check boxes drop out, so
// the result can be compared as one list.
std::vector<std::string> texts(const CreditsPage& page) {
    std::vector<std::string> found;
    for (const auto& child : page.column()->children()) {
        if (auto field = std::dynamic_pointer_cast<kit::TextField>(child)) found.push_back(field->text());
    }
    return found;
}

TEST(CreditsPage, theColumnShowsTheConfiguredNamesAndTheOptionsAsTheyAre) {
    MenuWorld world;
    pelk::GameState::instance().setEnabledGameMusic(true, false);
    // Sound effects go off while game music stays on, so a box bound to the wrong one of the two
    // shows up below.
    pelk::GameState::instance().setEnabledSoundFX(false, false);
    auto page = build(world);
    const pelk::Configuration& configuration = pelk::Configuration::instance();
    // An empty name would match an empty field and prove nothing in the list below.
    ASSERT_FALSE(configuration.creditsMakerName().empty());
    EXPECT_EQ(texts(*page), (std::vector<std::string>{"PE", "LK", "a game by", configuration.creditsMakerName(),
                                                      "Game Design and Code", configuration.creditsDesignAndCodeName(),
                                                      "Art", configuration.creditsArtName(), CreditsPage::MUSIC_LABEL,
                                                      CreditsPage::GAME_MUSIC_LABEL, CreditsPage::SOUND_FX_LABEL}));
    EXPECT_TRUE(page->musicCheck()->isSelected());
    EXPECT_TRUE(page->gameMusicCheck()->isSelected());
    EXPECT_FALSE(page->soundFXCheck()->isSelected());

    // Centred on the page; the option rows one box apart, each label three boxes in.
    const auto textArea = world.assets->getLayout("Credits")->item("textArea");
    EXPECT_NEAR(page->column()->x(), (MenuWorld::WIDTH - textArea->width) / 2, 1e-9);
    const double side = page->musicCheck()->height();
    EXPECT_NEAR(side, 48 * world.assets->getLayout("Credits")->item("checkBox")->scaleY, 1e-9);
    EXPECT_NEAR(page->gameMusicCheck()->y() - page->musicCheck()->y(), side, 1e-9);
    EXPECT_NEAR(page->soundFXCheck()->y() - page->gameMusicCheck()->y(), side, 1e-9);
    // A missing label would leave this loop without a check; the list comparison above already
    // fails in that case.
    for (const auto& child : page->column()->children()) {
        auto field = std::dynamic_pointer_cast<kit::TextField>(child);
        if (field && field->text() == CreditsPage::SOUND_FX_LABEL) {
            EXPECT_NEAR(field->x(), 3 * side, 1e-9);
            EXPECT_NEAR(field->y(), page->soundFXCheck()->y(), 1e-9);
        }
    }
    // Not signed in: the sign-in button, a gap below the last row, and no achievements button.
    ASSERT_TRUE(page->gcLogoSignIn);
    EXPECT_TRUE(page->gcLogoSignIn->visible());
    EXPECT_FALSE(page->gcLogoAchievements->visible());
    const double gap = world.assets->getLayout("Credits")->item("lineSpace")->height;
    // The button's height includes its scale, and dividing takes that out: at a scale of 0.5, a
    // height of 40 would give an offset of 80.
    const double buttonHeight = page->gcLogoSignIn->height() / CreditsPage::GAME_SERVICE_BUTTON_SCALE;
    EXPECT_NEAR(page->gcLogoSignIn->y(), page->soundFXCheck()->y() + side + gap + buttonHeight, 1e-6);
    EXPECT_EQ(page->gcLogoAchievements->x(), page->gcLogoSignIn->x());
    EXPECT_EQ(page->gcLogoAchievements->y(), page->gcLogoSignIn->y());
}

TEST(CreditsPage, outsideAGameServiceStoreThePageEndsAfterTheOptionRows) {
    MenuWorld world;
    pelk::Constants::store = "amazon";
    auto page = build(world);
    EXPECT_FALSE(page->gcLogoSignIn);
    EXPECT_FALSE(page->gcLogoAchievements);
    // The box follows its label in the column, so it is the last child when no buttons come after
    // it.
    EXPECT_EQ(page->column()->getChildAt(page->column()->numChildren() - 1), page->soundFXCheck());
}

}  // namespace
