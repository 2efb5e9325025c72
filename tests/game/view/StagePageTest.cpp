/*
 * Builds stage pages on the menu world's stage and checks their children, drawing and taps through
 * the display tree. Each page takes a stage description and the "Table" layout, and its touch
 * listener writes the names of touched objects to a list that the tap tests compare. Results reach
 * a page in two ways: stored in the game state before the page is built, or handed to it later
 * through addStageIcon. Fades move only when a test advances the world's clock, so their halfway
 * states can be checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/data/StageData.h"
#include "game/model/GameState.h"
#include "game/view/StagePage.h"
#include "kit/display/CachedSprite.h"
#include "kit/display/Image.h"
#include "kit/events/Listener.h"
#include "kit/input/TouchEvent.h"
#include "kit/render/GlFixture.h"
#include "kit/text/TextField.h"
#include "game/scenes/MenuWorld.h"

namespace {

using menu_test::MenuWorld;
using pelk::GameState;
using pelk::StagePage;

// A page of the shipped stage A over the shipped puzzles and interface textures, the mid fixture layout and plain
// thumbnails, on the stage of the menu world.
class StagePageTest : public ::testing::Test {
protected:
    // The thumbnails have to be there before a page is built, so they are added ahead of each test
    // body; a test that wants a page without them clears the cache first.
    StagePageTest() { world.addPlainThumbnails(); }

    // Takes the stage data as an argument so that a test can alter a copy first. The page joins
    // the stage at once, because taps and the bounds taken against the stage need it there.
    std::shared_ptr<StagePage> build(const pelk::StageData& data) {
        auto page = std::make_shared<StagePage>(data, world.assets->getLayout("Table"),
                                                kit::Listener::fromFunction([this](kit::Event& event) {
                                                    // currentTarget is the object the listener was
                                                    // attached to, so the list names the slot whatever
                                                    // was hit inside it. A target that is no display
                                                    // object is skipped.
                                                    auto* target = dynamic_cast<kit::DisplayObject*>(event.currentTarget());
                                                    if (target) touched.push_back(target->name());
                                                }));
        world.stage->addChild(page);
        return page;
    }
    std::shared_ptr<StagePage> buildA() { return build(stageA()); }
    static const pelk::StageData& stageA() { return *pelk::PuzzleLister::instance().getStageByName("A"); }
    static const pelk::PuzzleData& puzzle(const std::string& name) { return *pelk::Root::assets->getPuzzle(name); }

    // The index is the puzzle's position in its stage, counted from 0: SAL5_Frame, the fifth, has
    // 4. Gives null when there is no such child or it is not an image, which tests use to assert
    // that no diamond is shown.
    static std::shared_ptr<kit::Image> icon(kit::DisplayObjectContainer& place, int index) {
        return std::dynamic_pointer_cast<kit::Image>(place.getChildByName(StagePage::ICON_PREFIX + std::to_string(index)));
    }
    // The label container and the text field inside it share one name, hence the two lookups. The
    // place must have its label, since neither result is tested for null.
    static std::string count(kit::DisplayObjectContainer& place) {
        auto label = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(place.getChildByName(StagePage::LABEL));
        return std::dynamic_pointer_cast<kit::TextField>(label->getChildByName(StagePage::LABEL))->text();
    }

    MenuWorld world;
    std::vector<std::string> touched;
};

TEST_F(StagePageTest, placesFollowTheirItemNumbersAndAnUnknownPuzzleLeavesAGap) {
    // A copy, so that the two spoiled entries do not reach the shipped stage the other tests read.
    pelk::StageData data = stageA();
    data.puzzles[1] = "NoSuchPuzzle";
    data.puzzles[5] = "";
    auto page = build(data);
    EXPECT_EQ(page->name(), "A");
    ASSERT_TRUE(page->menuBatch());
    // Nine entries less the unknown name and the empty one.
    EXPECT_EQ(page->menuBatch()->numChildren(), 7);
    EXPECT_FALSE(page->place("NoSuchPuzzle"));

    const auto table = world.assets->getLayout("Table");
    // Entry 8 must sit at item "puzzle9" although it is only the seventh place made: the item
    // follows the position in the list, and gaps do not shift later places.
    for (std::size_t k : {0u, 2u, 8u}) {
        SCOPED_TRACE(k);
        auto place = page->place(data.puzzles[k]);
        ASSERT_TRUE(place);
        const auto item = table->item("puzzle" + std::to_string(k + 1));
        EXPECT_DOUBLE_EQ(place->x(), item->x);
        EXPECT_DOUBLE_EQ(place->y(), item->y);
        EXPECT_DOUBLE_EQ(place->scaleX(), item->scaleX);
        // The slot that takes the taps at the bottom, the thumbnail above it taking none, the count on top.
        ASSERT_EQ(place->numChildren(), 3);
        EXPECT_EQ(place->getChildAt(0)->name(), data.puzzles[k]);
        EXPECT_EQ(place->getChildAt(1)->name(), StagePage::RENDER);
        EXPECT_FALSE(place->getChildAt(1)->touchable());
        EXPECT_EQ(place->getChildAt(2)->name(), StagePage::LABEL);
    }

    // The whole slot answers, its lower part under the count and the diamond too.
    GameState::instance().setLevelDone("SAL3_Stripes", 2, false);
    page->addStageIcon(puzzle("SAL3_Stripes"), data, pelk::Reward::PERFECT, 2);
    auto slot = page->place("SAL3_Stripes")->getChildAt(0);
    const kit::Rectangle bounds = slot->getBounds(world.stage.get());
    // Middle of the slot, 4 units above its bottom edge, where the count and diamond lie over it.
    world.tap({bounds.x + bounds.width / 2, bounds.y + bounds.height - 4});
    // A single tap calls the listener twice, so the name is expected twice.
    EXPECT_EQ(touched, (std::vector<std::string>{"SAL3_Stripes", "SAL3_Stripes"}));
}

TEST_F(StagePageTest, aPuzzleWithoutAThumbnailShowsItsSlotAndStillItsResult) {
    // Must come before the page is built, as the fixture has already filled the cache.
    pelk::ThumbnailCache::instance().clear();
    GameState::instance().setLevelDone("SAL5_Frame", 3, false);
    auto page = buildA();
    auto place = page->place("SAL5_Frame");
    ASSERT_TRUE(place);
    EXPECT_FALSE(place->getChildByName(StagePage::RENDER));
    EXPECT_TRUE(icon(*place, 4));
    EXPECT_EQ(count(*place), "3");
}

TEST_F(StagePageTest, theBestMoveCountDecidesTheDiamondAndTheCount) {
    // SAL5_Frame: gold 3, silver 4.
    struct Case {
        int best;
        pelk::Reward reward;
        const char* texture;
        const char* count;
    };
    // Up to gold is perfect, so 2 and 3 both are; 4 still meets silver; 5 misses it and shows
    // neither diamond nor count, just like 0, which stands for no result.
    const Case cases[] = {
        {2, pelk::Reward::PERFECT, "iconDiaPerfect", "2"},
        {3, pelk::Reward::PERFECT, "iconDiaPerfect", "3"},
        {4, pelk::Reward::PASSED, "iconDiaOK", "4"},
        {5, pelk::Reward::NOT_PASSED, nullptr, ""},
        {0, pelk::Reward::NONE, nullptr, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.best);
        EXPECT_EQ(pelk::rewardForBest(each.best, 3, 4), each.reward);
        // Starts each case without the earlier results, so that the best of 2 from the first case
        // cannot affect the later, worse ones.
        GameState::resetInstance();
        GameState::instance().setLevelDone("SAL5_Frame", each.best, false);
        auto page = buildA();
        auto place = page->place("SAL5_Frame");
        auto shown = icon(*place, 4);
        EXPECT_EQ(shown != nullptr, each.texture != nullptr);
        if (shown) {
            EXPECT_EQ(shown->texture(), world.assets->getTexture(each.texture));
            // Centred on the score point of the layout, under the count.
            const auto score = world.assets->getLayout("Table")->item("puzzleScore");
            // The image's position is its top left corner, so half its size is added to get the
            // centre.
            EXPECT_DOUBLE_EQ(shown->x() + shown->width() / 2, score->x);
            EXPECT_DOUBLE_EQ(shown->y() + shown->height() / 2, score->y);
            // Children are drawn in index order, so the lower index lies underneath.
            EXPECT_LT(place->getChildIndex(shown.get()), place->getChildIndex(place->getChildByName(StagePage::LABEL).get()));
        }
        EXPECT_EQ(count(*place), each.count);
        page->removeFromParent(true);
    }
}

TEST_F(StagePageTest, aCloudedRedrawFadesTheOldDiamondOutBeforeTheNewOneFadesIn) {
    GameState::instance().setLevelDone("SAL5_Frame", 4, false);
    auto page = buildA();
    auto place = page->place("SAL5_Frame");
    auto old = icon(*place, 4);
    ASSERT_TRUE(old);

    page->addStageIcon(puzzle("SAL5_Frame"), stageA(), pelk::Reward::PERFECT, 3, StagePage::ANIM_CLOUD);
    auto fresh = icon(*place, 4);
    // For a while both diamonds exist; the lookup by name must already give the new one.
    ASSERT_TRUE(fresh);
    ASSERT_NE(fresh, old);
    EXPECT_EQ(count(*place), "3");
    // The two fades run one after the other, about 0.3 s each. At 0.15 the old one is half gone
    // and the new one has not begun; at 0.45 the old one is removed and the new one is halfway; at
    // 0.65 it is complete.
    world.advance(0.15);
    EXPECT_NEAR(old->alpha(), 0.5, 0.05);
    EXPECT_DOUBLE_EQ(fresh->alpha(), 0);
    world.advance(0.3);
    EXPECT_FALSE(old->parent());
    EXPECT_NEAR(fresh->alpha(), 0.5, 0.05);
    world.advance(0.2);
    EXPECT_DOUBLE_EQ(fresh->alpha(), 1);

    // Without the cloud the old diamond goes at once; a redraw in the middle of a cloud leaves one diamond.
    page->addStageIcon(puzzle("SAL5_Frame"), stageA(), pelk::Reward::PASSED, 4);
    EXPECT_FALSE(fresh->parent());
    EXPECT_EQ(icon(*place, 4)->texture(), world.assets->getTexture("iconDiaOK"));
    page->addStageIcon(puzzle("SAL5_Frame"), stageA(), pelk::Reward::PERFECT, 3, StagePage::ANIM_CLOUD);
    world.advance(0.1);
    // Starts a second cloud 0.1 s into the first. The 0.7 s that follow outlast both of its fades,
    // so whatever is left then is final.
    page->addStageIcon(puzzle("SAL5_Frame"), stageA(), pelk::Reward::PASSED, 4, StagePage::ANIM_CLOUD);
    world.advance(0.7);
    // Counts direct children that are images. The label is a container and does not count; a
    // diamond left over from the interrupted cloud would make 4.
    int diamonds = 0;
    for (const auto& child : place->children()) diamonds += std::dynamic_pointer_cast<kit::Image>(child) ? 1 : 0;
    // The slot, the thumbnail and one diamond.
    EXPECT_EQ(diamonds, 3);
    EXPECT_EQ(icon(*place, 4)->texture(), world.assets->getTexture("iconDiaOK"));
}

TEST_F(StagePageTest, aResultForAPuzzleOffThePageChangesNothing) {
    auto page = buildA();
    pelk::StageData other = stageA();
    other.puzzles = {"SAL5_Frame"};
    // Named by the stage but not on this page, and on this page but not in the stage given.
    page->addStageIcon(puzzle("SAL5_Frame"), *pelk::PuzzleLister::instance().getStageByName("B"),
                       pelk::Reward::PERFECT, 3);
    auto place = page->place("SAL5_Frame");
    EXPECT_FALSE(icon(*place, 4));
    // Index 0 is checked as well, so that a puzzle not found in the stage is not taken for its
    // first.
    EXPECT_FALSE(icon(*place, 0));
    page->addStageIcon(puzzle(pelk::PuzzleLister::instance().getStageByName("B")->puzzles[0]), other,
                       pelk::Reward::PERFECT, 3);
    for (const auto& name : stageA().puzzles) EXPECT_EQ(count(*page->place(name)), "") << name;
}

TEST_F(StagePageTest, theTutorialCoverLiesExactlyOverTheEightClosedThumbnailsAndTakesTheirTaps) {
    auto page = buildA();
    page->addTutorialCover(stageA());
    // The repeated call is deliberate: the cover must still hold 8 quads, not 16.
    page->addTutorialCover(stageA());
    auto cover = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(page->getChildByName(StagePage::TUTORIAL_COVER));
    ASSERT_TRUE(cover);
    EXPECT_GT(page->getChildIndex(cover.get()), page->getChildIndex(page->menuBatch().get()));
    ASSERT_EQ(cover->numChildren(), 8);
    for (int j = 0; j < 8; ++j) {
        SCOPED_TRACE(j);
        // The first puzzle stays open, so quad 0 covers entry 1 and quad 7 covers entry 8.
        auto render = page->place(stageA().puzzles[j + 1])->getChildByName(StagePage::RENDER);
        // Thumbnail and quad have different parents with their own scales, so both are measured in
        // stage coordinates.
        const kit::Rectangle expected = render->getBounds(world.stage.get());
        const kit::Rectangle actual = cover->getChildAt(j)->getBounds(world.stage.get());
        EXPECT_NEAR(actual.x, expected.x, 1e-6);
        EXPECT_NEAR(actual.y, expected.y, 1e-6);
        EXPECT_NEAR(actual.width, expected.width, 1e-6);
        EXPECT_NEAR(actual.height, expected.height, 1e-6);
        auto quad = std::dynamic_pointer_cast<kit::Quad>(cover->getChildAt(j));
        EXPECT_EQ(quad->colour(), 0xFFFFFFu);
        EXPECT_DOUBLE_EQ(quad->alpha(), StagePage::COVER_ALPHA);
    }
    world.tap(*page->place("SAL2_Box")->getChildByName(StagePage::RENDER));
    world.tap(*page->place("SAL1_TwoSides"));
    // Both names come from the second tap; the one on the covered SAL2_Box adds nothing.
    EXPECT_EQ(touched, (std::vector<std::string>{"SAL1_TwoSides", "SAL1_TwoSides"}));
}

TEST_F(StagePageTest, aPageOfNineResultsDrawsInOneCallAndShowsItsDiamonds) {
    // A best equal to gold earns the perfect diamond for each puzzle.
    for (const auto& name : stageA().puzzles) GameState::instance().setLevelDone(name, puzzle(name).gold, false);
    auto page = buildA();
    // The first draw lets the page make its cached picture; the counters are reset after it, so
    // only the cost of a repeated frame is measured.
    auto target = world.draw();
    world.painter->resetStatistics();
    target = world.draw();
    // The stage behind and the page's one picture.
    EXPECT_LE(world.painter->statistics().drawCalls, 2);

    // The diamond's centre shows the diamond's own colour, over the thumbnail and the slot.
    auto diamond = icon(*page->place("SAL5_Frame"), 4);
    const kit::Point centre = world.centreOf(*diamond);
    const kit::Bitmap pixels = target->readPixels();
    kit::Bitmap art = *kit::Bitmap::load((menu_test::shippedAssets() / "textures_png" / "1x" / "iconDiaPerfect.png").string());
    // Below the star, inside the diamond.
    const std::uint32_t expected = art.pixelAt(art.width() / 2, art.height() / 2 + 24);
    // The sample point lies 24 pixels below the centre in the art, which the place's scale shrinks
    // on screen: at a scale of 0.5 it would be 12.
    const double scale = page->place("SAL5_Frame")->scaleX();
    EXPECT_TRUE(kit::testing::isNear(
        pixels.pixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y + 24 * scale)), expected, 24));

    // Out of sight, the page lets its picture go.
    page->setVisible(false);
    EXPECT_FALSE(std::dynamic_pointer_cast<kit::CachedSprite>(page->menuBatch())->hasCache());
}

TEST_F(StagePageTest, fadesOfAGonePageNeverRun) {
    GameState::instance().setLevelDone("SAL5_Frame", 4, false);
    auto page = buildA();
    // Holding the place keeps it and its diamond alive for the last check after the page has gone.
    auto place = page->place("SAL5_Frame");
    page->addStageIcon(puzzle("SAL5_Frame"), stageA(), pelk::Reward::PERFECT, 3, StagePage::ANIM_CLOUD);
    page->addTutorialCover(stageA());
    page->fadeOutTutorialCover();
    // Stops within the old diamond's fade, before the new one has begun to appear, so its alpha is
    // still 0.
    world.advance(0.2);
    page->removeFromParent(true);
    // Drops the test's own reference after the stage's. The 2 s that follow would be ample for
    // both fades to finish if they still ran.
    page.reset();
    world.advance(2);
    // The place outlives its page here; the new diamond stayed where the fade left it.
    EXPECT_DOUBLE_EQ(icon(*place, 4)->alpha(), 0);
}

}  // namespace
