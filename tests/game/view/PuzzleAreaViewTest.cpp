/*
 * Drives PuzzleAreaView with simulated touches and stepped time, and checks what it places, shows
 * and sends. A test sets constants and layouts first, because makeView() builds the view from
 * them, and then reads the view's children and events->lines, where sent events are recorded as
 * text. Slides and fades are stepped by advance(), and the menu bar takes touches only after
 * animIn() and enough time. DebugMenuTest adds developer mode, a named puzzle and a shown prize,
 * so its tests start with a bar that is ready to open the debug menu.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "game/data/PuzzleData.h"
#include "game/view/AreaViewSupport.h"
#include "game/view/PuzzleGridView.h"
#include "kit/display/Button.h"
#include "kit/display/Image.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/text/TextField.h"
#include "kit/ui/Check.h"
#include "kit/ui/TextInput.h"

namespace pelk::test {
namespace {

using PuzzleAreaViewTest = AreaViewTest;

// The grid is turned by a negative quarter turn about its origin, so a cell shows at x = row *
// cellSize and y = gridY - column * cellSize. Column 15.98 with row 0.02 is therefore almost 16
// cells above gridY, close to the left edge, and has to come back as cell 15,0.
TEST_F(PuzzleAreaViewTest, touchesOnTheTurnedGridBecomeCellsAtBothPhoneSizes) {
    for (const PhoneScreen& phone : {MID_SCREEN, TALL_SCREEN}) {
        SCOPED_TRACE(phone.name);
        useScreen(phone);
        makeView();
        EXPECT_DOUBLE_EQ(view->gridView()->x(), 0);
        EXPECT_DOUBLE_EQ(view->gridView()->y(), phone.gridY);
        EXPECT_DOUBLE_EQ(view->gridView()->scaleX(), phone.cellSize);
        EXPECT_NEAR(view->gridView()->rotation(), -std::numbers::pi / 2, 1e-12);

        // Through hit testing: a hair inside each corner, then the centre. Column 0 lies at the bottom of the
        // screen, row 0 at its left.
        struct Tap {
            const char* what;
            double column;
            double row;
            const char* expected;
        };
        const Tap taps[] = {
            {"bottom left", 0.02, 0.02, "onTouchDown 0,0"},
            {"bottom right", 0.02, 9.98, "onTouchDown 0,9"},
            {"top left", 15.98, 0.02, "onTouchDown 15,0"},
            {"top right", 15.98, 9.98, "onTouchDown 15,9"},
            {"centre", 8, 5, "onTouchDown 8,5"},
        };
        for (const Tap& t : taps) {
            SCOPED_TRACE(t.what);
            // Emptied for each tap, so the comparison below also proves that the end of the touch
            // adds no second line.
            events->lines.clear();
            const kit::Point at = onGrid(t.column, t.row);
            tap(at.x, at.y);
            EXPECT_EQ(events->lines, std::vector<std::string>{t.expected});
        }

        // A touch that began on the grid goes on reporting cells when it leaves it, on either end.
        events->lines.clear();
        const kit::Point start = onGrid(3.5, 4.5);
        const kit::Point before = onGrid(-0.5, 4.5);
        const kit::Point after = onGrid(16.5, 10.5);
        // The calls carry the same touch number, 1, so they form one gesture that starts inside
        // cell 3,4 and then leaves the grid at both ends.
        touches->enqueue(1, kit::Touch::BEGAN, start.x, start.y);
        touches->enqueue(1, kit::Touch::MOVED, before.x, before.y);
        touches->enqueue(1, kit::Touch::MOVED, after.x, after.y);
        touches->enqueue(1, kit::Touch::ENDED, after.x, after.y);
        // Cells are rounded down, not towards zero: column -0.5 gives -1, where truncation would
        // give 0 and hide that the finger has left the grid. The point 16.5,10.5 gives 16,10, one
        // past the last column and the last row. The ended touch adds no line.
        EXPECT_EQ(events->lines, (std::vector<std::string>{"onTouchDown 3,4", "onTouchMoved -1,4",
                                                            "onTouchMoved 16,10"}));

        // A touch beginning outside the cells is sent as it is; the controllers drop it.
        events->lines.clear();
        // Both coordinates are below zero here, so -0.5,-0.25 gives -1,-1; a view that clamped to
        // the grid would report 0,0 instead.
        sendGridTouches({{kit::Touch::BEGAN, onGrid(-0.5, -0.25)}});
        sendGridTouches({{kit::Touch::BEGAN, onGrid(17.2, 12.3)}});
        EXPECT_EQ(events->lines, (std::vector<std::string>{"onTouchDown -1,-1", "onTouchDown 17,12"}));

        // One event holding a moved and a began touch yields the began one only, whatever the order; a touch
        // that only ends or stands still yields nothing.
        events->lines.clear();
        sendGridTouches({{kit::Touch::MOVED, onGrid(1.5, 1.5)}, {kit::Touch::BEGAN, onGrid(6.5, 2.5)}});
        sendGridTouches({{kit::Touch::ENDED, onGrid(1.5, 1.5)}, {kit::Touch::STATIONARY, onGrid(2.5, 2.5)}});
        // One line for the two calls together: the first gives the began touch at 6,2 without the
        // move at 1,1, and the second gives nothing.
        EXPECT_EQ(events->lines, std::vector<std::string>{"onTouchDown 6,2"});
    }
}

// The expected places are written out as numbers, so a change to the phone layouts has to be
// repeated here. The child order is the drawing order, with the menu bar last and so on top.
TEST_F(PuzzleAreaViewTest, placesPaletteGridAndBarBottomToTopByTheFixedItems) {
    for (const PhoneScreen& phone : {MID_SCREEN, TALL_SCREEN}) {
        SCOPED_TRACE(phone.name);
        useScreen(phone);
        makeView();
        ASSERT_EQ(view->numChildren(), 3);
        EXPECT_EQ(view->getChildAt(0), view->pallettView());
        EXPECT_EQ(view->getChildAt(1), view->gridView());
        EXPECT_EQ(view->getChildAt(2), view->menuSprite());
        // The height tells the two sizes apart. With the 53-unit cells that
        // PuzzleGridViewScreensTest uses for 640x960, ten rows end at x 530, so the palette stands
        // beside the grid, turned like it. With 64-unit cells the rows fill all 640 units, so the
        // palette lies unturned below the grid, from x 0.
        const bool isMid = phone.height == MID_SCREEN.height;
        EXPECT_DOUBLE_EQ(view->pallettView()->x(), isMid ? 530 : 0);
        EXPECT_DOUBLE_EQ(view->pallettView()->y(), phone.gridY);
        EXPECT_NEAR(view->pallettView()->rotation(), isMid ? -std::numbers::pi / 2 : 0, 1e-12);
        EXPECT_DOUBLE_EQ(view->menuSprite()->x(), isMid ? 194 : 344);
        EXPECT_DOUBLE_EQ(view->menuSprite()->scaleX(), 1.2);
        EXPECT_DOUBLE_EQ(view->homeButton()->x(), isMid ? 308 : 188);
        EXPECT_DOUBLE_EQ(view->hintButton()->x(), isMid ? 183 : 63);
    }
}

// Follows the bar through its three states: hidden, sliding and at rest. The same three taps are
// made while it is hidden and again when it rests, so the two results differ only because of the
// bar's state.
TEST_F(PuzzleAreaViewTest, menuBarSlidesInAfterAnimInAndOnlyThenTakesTouches) {
    makeView();
    const auto& bar = *view->menuSprite();
    // Read before animIn(), while the bar still has its layout place; the slide starts MENU_SLIDE
    // away from this value and has to end on it exactly.
    const double place = bar.y();
    EXPECT_DOUBLE_EQ(place, 847);
    EXPECT_FALSE(bar.visible());
    tapOn(*view->homeButton());
    tapOn(*view->resetButton());
    tapOn(*view->hintButton());
    EXPECT_TRUE(events->lines.empty()) << "a hidden bar takes no touch";

    view->animIn();
    // The wait lasts 0.8 seconds and the bar is still hidden at its very end. The tiny step after
    // it starts the slide, which is why the position below is compared with a tolerance: the bar
    // may already have moved a little.
    advance(0.8);
    EXPECT_FALSE(bar.visible());
    advance(1e-6);
    EXPECT_TRUE(bar.visible());
    EXPECT_NEAR(bar.y(), place + PuzzleAreaView::MENU_SLIDE, 0.01);
    // Halfway through, the test asks only for a place strictly between start and end, so it does
    // not depend on the easing curve.
    advance(0.5);
    EXPECT_GT(bar.y(), place);
    EXPECT_LT(bar.y(), place + PuzzleAreaView::MENU_SLIDE);
    // Now slightly more than one second past the wait, by which time the slide must be finished.
    advance(0.5);
    EXPECT_DOUBLE_EQ(bar.y(), place);

    tapOn(*view->homeButton());
    tapOn(*view->resetButton());
    tapOn(*view->hintButton());
    EXPECT_EQ(events->lines, (std::vector<std::string>{"paPressHome", "paPressReset", "paPressHint"}));
    // A button acts when the touch that began on it ends, wherever that is, and not on the touch's beginning.
    events->lines.clear();
    // The point is the centre of the hint button, whatever the variable's name says, and so the
    // event expected below is paPressHint.
    const kit::Point home = centreOf(*view->hintButton());
    touches->enqueue(1, kit::Touch::BEGAN, home.x, home.y);
    EXPECT_TRUE(events->lines.empty());
    touches->enqueue(1, kit::Touch::MOVED, 20, 20);
    touches->enqueue(1, kit::Touch::ENDED, 20, 20);
    EXPECT_EQ(events->lines, std::vector<std::string>{"paPressHint"});
}

// Follows one view through a chain of prize changes; the steps build on each other, since each
// result depends on the prize shown before it.
TEST_F(PuzzleAreaViewTest, targetPrizeChangesOnlyForANewPrizeAndShowsAQuestionMarkForNoCount) {
    Constants::autoSize = "mid";
    // Set before makeView(), so that the view's items find their automatic values when they are
    // registered. The 0.85 is looked for again once an image has been put into the holder.
    AutoSizer::instance().setCurrentLayout(parseAutoLayout(R"(<LayoutDataAuto name="a">
        <item name="menu_top"><property property="scaleX" value="0.85"/></item></LayoutDataAuto>)"));
    makeView();
    EXPECT_EQ(view->menuLayout(), PuzzleAreaView::MenuLayout::IPHONE4);
    EXPECT_EQ(view->menuTarget()->text(), "0");
    EXPECT_EQ(view->menuTurns()->text(), "1");
    EXPECT_EQ(view->menuTop()->numChildren(), 0);
    const auto& top = *view->menuTop();
    // Gives null unless the holder has exactly one child, so each texture comparison also proves
    // that the previous image was taken out.
    const auto imageOf = [&]() -> std::shared_ptr<kit::Texture> {
        if (top.numChildren() != 1) return nullptr;
        return std::static_pointer_cast<kit::Image>(top.getChildAt(0))->texture();
    };

    view->swapToTargetPrize(pelk::Prize::GOLD, 7);
    // Holding the pointer keeps this image alive, so a replacement could not take over its address
    // and pass the identity check below.
    const auto shown = top.getChildAt(0);
    EXPECT_EQ(imageOf(), Root::assets->getTexture("gameUI_topGold_trans"));
    EXPECT_EQ(view->menuTarget()->text(), "7");
    // Registered again for the new image, not once more.
    EXPECT_DOUBLE_EQ(top.scaleX(), 0.85);
    // Taken after the first prize; a change of prize that registered the holder again without
    // replacing its entry would raise this count.
    const std::size_t entries = AutoSizer::instance().entryCount();

    // The same prize with another count is ignored completely: the text stays at 7 and does not
    // become 9.
    view->swapToTargetPrize(pelk::Prize::GOLD, 9);
    EXPECT_EQ(top.getChildAt(0), shown) << "the prize shown already changes nothing";
    EXPECT_EQ(view->menuTarget()->text(), "7");

    view->swapToTargetPrize(pelk::Prize::SILVER, -1);
    EXPECT_EQ(imageOf(), Root::assets->getTexture("gameUI_topSilver_trans"));
    EXPECT_EQ(view->menuTarget()->text(), "?");
    EXPECT_EQ(view->currentTargetPrize(), pelk::Prize::SILVER);
    EXPECT_EQ(AutoSizer::instance().entryCount(), entries);

    // A restart after silver shows gold again; no prize changes only the number.
    view->swapToTargetPrize(pelk::Prize::GOLD, 3);
    EXPECT_EQ(imageOf(), Root::assets->getTexture("gameUI_topGold_trans"));
    // NONE leaves the gold image in place but still writes the count, unlike a repeated prize,
    // which writes nothing.
    view->swapToTargetPrize(pelk::Prize::NONE, 11);
    EXPECT_EQ(imageOf(), Root::assets->getTexture("gameUI_topGold_trans"));
    EXPECT_EQ(view->menuTarget()->text(), "11");

    // Zero is an ordinary count and shows as a digit; the question mark above came from -1.
    view->setTurnCount(0);
    EXPECT_EQ(view->menuTurns()->text(), "0");
    view->setTurnCount(123);
    EXPECT_EQ(view->menuTurns()->text(), "123");
}

// The kind of menu is derived from which optional items the layout has, not from the screen size,
// and it decides the texture names. The screen stays the same in all three cases while the layout
// changes.
TEST_F(PuzzleAreaViewTest, menuKindFollowsTheLayoutsOptionalItems) {
    struct Case {
        const char* what;
        const char* layout;
        PuzzleAreaView::MenuLayout kind;
        const char* gold;
        const char* hint;
    };
    const Case cases[] = {
        {"tall: no backing", TALL_SESSION, PuzzleAreaView::MenuLayout::DEFAULT, "gameUI_top_iPhone5Gold",
         "gameUI_hintUp"},
        {"mid: the backing image", MID_SESSION, PuzzleAreaView::MenuLayout::IPHONE4, "gameUI_topGold_trans",
         "gameUI_hintUp"},
        {"tablet", R"(<LayoutData name="PuzzleSession"><item name="menu_top_iPad"/></LayoutData>)",
         PuzzleAreaView::MenuLayout::IPAD, "gameUI_topGold_iPad", "gameUI_hintUp_iPad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored under the name the view reads, and before makeView(), since a view that is
        // already built would keep its old kind.
        Root::assets->addLayout(PuzzleAreaView::LAYOUT, parseLayout(c.layout));
        makeView();
        EXPECT_EQ(view->menuLayout(), c.kind);
        view->swapToTargetPrize(pelk::Prize::GOLD, 4);
        auto image = std::static_pointer_cast<kit::Image>(view->menuTop()->getChildAt(0));
        EXPECT_EQ(image->texture(), Root::assets->getTexture(c.gold));
        // The hint button's texture is checked through its width, which here stands for the up
        // image that the button was made with.
        EXPECT_DOUBLE_EQ(view->hintButton()->width(), Root::assets->getTexture(c.hint)->width());
        // Bottom to top: the backing (kind 2 only), the target holder, home, restart, hint, the two counters.
        const auto& bar = *view->menuSprite();
        // The backing takes index 0 when it is there and moves the others up by one: the hint
        // button is child 3 without it and child 4 with it. The count is asserted first because
        // the lookups below need those indexes to exist.
        const int first = c.kind == PuzzleAreaView::MenuLayout::IPHONE4 ? 1 : 0;
        ASSERT_EQ(bar.numChildren(), first + 6);
        EXPECT_EQ(bar.getChildAt(first), view->menuTop());
        EXPECT_EQ(bar.getChildAt(first + 1), view->homeButton());
        EXPECT_EQ(bar.getChildAt(first + 3), view->hintButton());
        EXPECT_EQ(bar.getChildAt(first + 4), view->menuTarget());
        EXPECT_EQ(bar.getChildAt(first + 5), view->menuTurns());
        EXPECT_FALSE(view->menuTitleSprite());
    }
    // The mid backing is placed and scaled by its item.
    Root::assets->addLayout(PuzzleAreaView::LAYOUT, parseLayout(MID_SESSION));
    // The loop ended with the tablet layout, so the mid layout has to be put back and a new view
    // built before the backing can be examined.
    makeView();
    const auto& backing = *view->menuSprite()->getChildAt(0);
    EXPECT_DOUBLE_EQ(backing.x(), -162);
    EXPECT_DOUBLE_EQ(backing.scaleY(), 1.7);
}

// Fixed values come from the layout item and are then multiplied or replaced by the automatic
// ones: a font size of 30 with a factor of 0.85 gives 25.5, and a widthScale of 0.5 halves the box
// to 32.
TEST_F(PuzzleAreaViewTest, countersTakeTheirBoxesFromTheFixedItemsTimesTheAutomaticFactors) {
    Constants::autoSize = "tall";
    AutoSizer::instance().setCurrentLayout(parseAutoLayout(R"(<LayoutDataAuto name="a">
        <item name="menu_target_text"><property property="widthScale" value="0.5"/>
          <property property="fontSizeScale" value="0.85"/><property property="scaleY" value="2"/></item>
        <item name="menu_turns"><property property="x" value="7"/></item></LayoutDataAuto>)"));
    useScreen(TALL_SCREEN);
    makeView();
    const auto& target = *view->menuTarget();
    EXPECT_DOUBLE_EQ(target.width(), 32);
    // Measured in the field's own space, where its scale does not count; measured from outside,
    // scaleY 2 would make it 128.
    EXPECT_DOUBLE_EQ(target.getBounds(&target).height, 64);
    EXPECT_DOUBLE_EQ(target.fontSize(), 30 * 0.85);
    EXPECT_DOUBLE_EQ(target.scaleY(), 2);
    // The automatic item names no y, so the fixed one stays. The turn counter below is the same
    // case: x is replaced by 7 while y remains 40.
    EXPECT_DOUBLE_EQ(target.y(), -5);
    EXPECT_TRUE(target.bold());
    EXPECT_FALSE(target.touchable());
    EXPECT_EQ(target.colour(), 0x37181Cu);
    EXPECT_EQ(view->menuTurns()->colour(), 0xFBEFC7u);
    EXPECT_EQ(target.fontName(), Root::uiFont);
    // The counters follow their own items after the fixed values.
    EXPECT_DOUBLE_EQ(view->menuTurns()->x(), 7);
    EXPECT_DOUBLE_EQ(view->menuTurns()->y(), 40);
}

// The title is optional. The view made first has no title item and must accept setStageName()
// without creating anything; the second view has both items.
TEST_F(PuzzleAreaViewTest, stageTitleShowsTheLetterAndNumberOnlyWhereTheLayoutHasOne) {
    // Without the title item, nothing is made and nothing happens.
    makeView();
    view->setStageName("A", 3);
    EXPECT_FALSE(view->menuTitleSprite());

    Root::assets->addLayout(PuzzleAreaView::LAYOUT, parseLayout(R"(<LayoutData name="PuzzleSession">
        <item name="menu_levelTitle" x="0" y="27"/>
        <item name="menu_levelNum" x="60" y="0" width="56" height="56" scaleX="30"/></LayoutData>)"));
    makeView();
    const auto& title = *view->menuTitleSprite();
    // Being the last child of the bar, the title is drawn over the other controls.
    EXPECT_EQ(view->menuSprite()->getChildAt(view->menuSprite()->numChildren() - 1), view->menuTitleSprite());
    EXPECT_DOUBLE_EQ(title.y(), 27);
    view->setStageName("A", 3);
    ASSERT_EQ(title.numChildren(), 2);
    EXPECT_EQ(std::static_pointer_cast<kit::Image>(title.getChildAt(0))->texture(),
              Root::assets->getTexture("stageLetterCircleA"));
    auto number = std::static_pointer_cast<kit::TextField>(title.getChildAt(1));
    EXPECT_EQ(number->text(), "3");
    EXPECT_DOUBLE_EQ(number->x(), 60);
    // The item's scaleX of 30 serves as the font size here, not as a scale.
    EXPECT_DOUBLE_EQ(number->fontSize(), 30);
    EXPECT_EQ(number->colour(), 0x000000u);
    EXPECT_TRUE(number->bold());

    // A stage without its letter texture leaves the title empty.
    view->setStageName("Z", 4);
    // The letter and number of stage A were there before this call, so zero children shows that
    // old content is cleared even when nothing can replace it.
    EXPECT_EQ(title.numChildren(), 0);
}

TEST_F(PuzzleAreaViewTest, debugMenuIsNeitherBuiltNorReachableWithoutDeveloperMode) {
    makeView();
    view->swapToTargetPrize(pelk::Prize::GOLD, 5);
    view->animIn();
    // Runs past the wait and the slide, so the bar does take touches. Without this the taps below
    // would prove nothing, because a hidden bar ignores them anyway.
    advance(2);
    tapOn(*view->menuTop());
    tapOn(*view->menuTop());
    EXPECT_FALSE(view->debugMenu());
    EXPECT_FALSE(view->isDebugMenuUp());
    tapOn(*view->homeButton());
    EXPECT_EQ(events->lines, std::vector<std::string>{"paPressHome"});
}

// Prepares a view whose bar has finished sliding in and whose debug menu has not been opened yet.
// Each test opens the menu itself by tapping menuTop.
class DebugMenuTest : public AreaViewTest {
protected:
    void SetUp() override {
        AreaViewTest::SetUp();
        // Has to come before makeView(), so that the view is built with developer mode already on.
        Constants::developerMode = true;
        makeView();
        auto puzzle = std::make_shared<PuzzleData>();
        puzzle->name = "SAL2_Corners";
        view->setPuzzle(puzzle);
        // The holder is empty until a prize is shown, and an empty holder has no area to tap; the
        // image gives the tests something to hit.
        view->swapToTargetPrize(pelk::Prize::GOLD, 5);
        view->animIn();
        advance(2);
    }
    // Finds a control by its name in the debug menu. The menu must have been opened once before,
    // since it does not exist until then.
    kit::DisplayObject& control(const char* name) {
        auto found = view->debugMenu()->getChildByName(name);
        EXPECT_TRUE(found) << name;
        return *found;
    }
};

TEST_F(DebugMenuTest, endedTouchesOfTheTopBarOpenAndCloseItWithShortFades) {
    const kit::Point top = centreOf(*view->menuTop());
    touches->enqueue(1, kit::Touch::BEGAN, top.x, top.y);
    EXPECT_FALSE(view->debugMenu()) << "only a touch that ends opens it";
    touches->enqueue(1, kit::Touch::ENDED, top.x, top.y);
    ASSERT_TRUE(view->debugMenu());
    // This reference can be used through the whole test because closing hides the menu and does
    // not destroy it.
    const auto& menu = *view->debugMenu();
    EXPECT_TRUE(view->isDebugMenuUp());
    EXPECT_EQ(view->getChildAt(view->numChildren() - 1), view->debugMenu()) << "on top of the view";
    EXPECT_TRUE(menu.visible());
    EXPECT_DOUBLE_EQ(menu.alpha(), 0);
    advance(0.1);
    // The fade is linear and lasts 0.2 seconds, so 0.1 seconds gives an alpha of 0.5.
    EXPECT_NEAR(menu.alpha(), 0.5, 1e-9);
    advance(0.1);
    EXPECT_DOUBLE_EQ(menu.alpha(), 1);
    EXPECT_DOUBLE_EQ(menu.x(), 30);
    EXPECT_DOUBLE_EQ(menu.y(), 400);

    tapOn(*view->menuTop());
    // The flag changes at the tap, while the menu stays visible until its alpha has reached 0.
    // Code that asks whether the menu is up must not read visible() for it.
    EXPECT_FALSE(view->isDebugMenuUp());
    advance(0.1);
    EXPECT_NEAR(menu.alpha(), 0.5, 1e-9);
    EXPECT_TRUE(menu.visible());
    advance(0.1);
    EXPECT_DOUBLE_EQ(menu.alpha(), 0);
    EXPECT_FALSE(menu.visible());

    // Made once, then kept; opening half-way through a close fades back in from where it stands.
    tapOn(*view->menuTop());
    EXPECT_EQ(view->debugMenu().get(), &menu);
    advance(0.1);
    // Reverses the menu twice in mid-fade. A close fade left running beside the new one could
    // still hide the menu at its end, which the last two checks would notice.
    tapOn(*view->menuTop());
    advance(0.05);
    tapOn(*view->menuTop());
    advance(0.2);
    EXPECT_DOUBLE_EQ(menu.alpha(), 1);
    EXPECT_TRUE(menu.visible());
}

TEST_F(DebugMenuTest, homeClosesTheMenuBeforeLeaving) {
    tapOn(*view->menuTop());
    advance(0.2);
    tapOn(*view->homeButton());
    // The recorder adds "(menu open)" to an event sent while the menu is up, as the next test
    // shows for paPressMenu. The plain name here proves that the menu was closed before the event
    // went out.
    EXPECT_EQ(events->lines, std::vector<std::string>{"paPressHome"}) << "sent with the menu closed";
    EXPECT_FALSE(view->isDebugMenuUp());
    advance(0.2);
    EXPECT_FALSE(view->debugMenu()->visible());
}

TEST_F(DebugMenuTest, controlsSendTheirEvents) {
    tapOn(*view->menuTop());
    advance(0.2);
    const auto& check = static_cast<kit::Check&>(control("editCheck"));
    EXPECT_DOUBLE_EQ(check.scaleX(), 2);
    EXPECT_DOUBLE_EQ(check.x(), 10);

    // Two taps, one for each direction: the events have to carry the new state, first on and then
    // off.
    tapOn(check);
    tapOn(check);
    // The phone sets have no item for the blocker button: it stands where the desktop set puts it.
    const auto& blocker = control("blockerButton");
    EXPECT_DOUBLE_EQ(blocker.x(), 10);
    EXPECT_DOUBLE_EQ(blocker.y(), 85);
    EXPECT_DOUBLE_EQ(blocker.scaleX(), 2);
    tapOn(blocker);
    tapOn(control("puzzleMenuButton"));
    // Saved before and after typing, so the expected list shows the puzzle's own name first and
    // the edited one second.
    tapOn(control("saveButton"));
    auto& field = static_cast<kit::TextInput&>(control("levelName"));
    EXPECT_EQ(field.text(), "SAL2_Corners");
    tapOn(field);
    EXPECT_TRUE(kit::TextInput::deliverText("b"));
    // The save name follows each typed letter at once, without waiting for ENTER.
    EXPECT_EQ(view->puzzleSaveName(), "SAL2_Cornersb");
    kit::TextInput::deliverKey(kit::KeyboardEvent::ENTER);
    tapOn(control("saveButton"));
    EXPECT_EQ(events->lines, (std::vector<std::string>{"onTglEdit on", "onTglEdit off", "onPressPallett 0",
                                                        "paPressMenu (menu open)",
                                                        "onSavePuz SAL2_Corners", "onSavePuz SAL2_Cornersb"}));

    // Closing the menu ends the typing.
    tapOn(field);
    tapOn(*view->menuTop());
    // False means that no field took the letter. If the closed menu kept the focus, typing would
    // go on changing a name nobody can see.
    EXPECT_FALSE(kit::TextInput::deliverText("c"));
    EXPECT_EQ(view->puzzleSaveName(), "SAL2_Cornersb");

    // The next puzzle's name replaces the typed one, in the field too.
    auto next = std::make_shared<PuzzleData>();
    next->name = "SAL3_Rings";
    view->setPuzzle(next);
    EXPECT_EQ(field.text(), "SAL3_Rings");
    EXPECT_EQ(view->puzzleSaveName(), "SAL3_Rings");
}

// Leaves a slide and a menu fade unfinished, disposes the view, and lets time run past both. The
// second dispose() has to be harmless.
TEST_F(PuzzleAreaViewTest, disposedViewIgnoresItsPendingSlidesAndFades) {
    Constants::developerMode = true;
    makeView();
    view->swapToTargetPrize(pelk::Prize::GOLD, 2);
    view->animIn();
    advance(2);
    tapOn(*view->menuTop());
    view->animIn();
    view->dispose();
    view->dispose();
    advance(2);
    EXPECT_TRUE(events->lines.empty());
    // Dropped while its tweens are pending.
    auto dropped = std::make_shared<PuzzleAreaView>();
    dropped->animIn();
    dropped.reset();
    advance(2);
}

}  // namespace
}  // namespace pelk::test
