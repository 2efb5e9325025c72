/*
 * Supplies tests of the puzzle area view with fixed phone layouts, a recorder of the events sent
 * and a fixture that puts the view on a stage. The path is useScreen, which registers the layouts
 * and builds stage and touch processor together, then makeView, which adds a view to that stage
 * and attaches a fresh recorder. Input goes in through the processor or straight to the grid view,
 * and the results are read as text from the recorder's lines. Layouts and textures pass through
 * the shared Root::assets, and the fixture puts back the AutoSizer and Constants values it saved.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/data/Constants.h"
#include "game/data/LayoutData.h"
#include "game/data/LayoutDataAuto.h"
#include "game/events/PuzzleAreaVCEvent.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/view/AutoSizer.h"
#include "game/view/GridViewSupport.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzlePallettView.h"
#include "kit/display/Stage.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchEvent.h"
#include "kit/input/TouchProcessor.h"
#include "kit/xml/XmlDocument.h"

namespace pelk::test {

// The fixed "PuzzleSession" values of the two phone sets.
inline constexpr const char* MID_SESSION = R"(<LayoutData name="PuzzleSession">
  <item name="pallet" x="530" y="848" rotation="-90"/>
  <item name="grid" x="0" y="848" scaleX="53" scaleY="53" rotation="-90"/>
  <item name="menu" x="194" y="847" scaleX="1.2" scaleY="1.2"/>
  <item name="menu_top" x="-32" y="0"/>
  <item name="menu_reset" x="246" y="0"/>
  <item name="menu_home" x="308" y="0"/>
  <item name="menu_target" x="-32" y="15" width="64" height="64" scaleX="30"/>
  <item name="menu_turns" x="12" y="15" width="64" height="64" scaleX="30"/>
  <item name="overlaps" x="-0.5" y="-0.5" width="1" height="1"/>
  <item name="menu_hints" x="183" y="0"/>
  <item name="iph4BG" x="-162" y="0" scaleX="1.4" scaleY="1.7"/>
</LayoutData>)";
// Unlike the mid set, this one has no iph4BG item and leaves the palette unrotated. The y and
// scale of its grid item are repeated in TALL_SCREEN, so change both together.
inline constexpr const char* TALL_SESSION = R"(<LayoutData name="PuzzleSession">
  <item name="pallet" x="0" y="1024" rotation="0"/>
  <item name="grid" x="0" y="1024" scaleX="64" scaleY="64" rotation="-90"/>
  <item name="menu" x="344" y="1022" scaleX="1.2" scaleY="1.2"/>
  <item name="menu_top" x="0" y="0"/>
  <item name="menu_reset" x="126" y="0"/>
  <item name="menu_home" x="188" y="0"/>
  <item name="menu_target" x="0" y="-5" width="64" height="64" scaleX="30"/>
  <item name="menu_turns" x="0" y="40" width="64" height="64" scaleX="30"/>
  <item name="overlaps" x="-0.5" y="-0.5" width="1" height="1"/>
  <item name="menu_hints" x="63" y="0"/>
</LayoutData>)";
// The debug menu of the phone sets, which lack the blocker button's item.
inline constexpr const char* PHONE_DEBUG_MENU = R"(<LayoutData name="DebugMenu">
  <item name="Menu" x="30" y="400" width="708" height="400"/>
  <item name="Title" x="10" y="5" width="300" height="50" scaleX="30"/>
  <item name="EditTitle" x="50" y="40" width="160" height="40" scaleX="20"/>
  <item name="EditCheck" x="10" y="55" scaleX="2"scaleY="2"/>
  <item name="LevelName" x="10" y="155" width="500" height="40"/>
  <item name="SaveButton" x="10" y="200" width="100" height="30"/>
</LayoutData>)";

// A layout that fails to initialise marks the test as failed, but EXPECT_TRUE does not stop it, so
// the caller still receives the non-null object.
inline std::shared_ptr<LayoutData> parseLayout(const char* text) {
    auto document = kit::XmlDocument::parse(text);
    auto layout = std::make_shared<LayoutData>();
    EXPECT_TRUE(layout->initWithXML(document.root()));
    return layout;
}

// Does the same as parseLayout for the LayoutDataAuto type.
inline std::shared_ptr<LayoutDataAuto> parseAutoLayout(const char* text) {
    auto document = kit::XmlDocument::parse(text);
    auto layout = std::make_shared<LayoutDataAuto>();
    EXPECT_TRUE(layout->initWithXML(document.root()));
    return layout;
}

// One phone screen: its size, the fixed layout and where the grid lies on it.
struct PhoneScreen {
    const char* name;
    double height;
    const char* session;
    const char* palette;
    // gridY and cellSize must match the y and scale of the grid item in session, because onGrid
    // computes from these numbers and never reads the layout. In both screens 16 cells reach from
    // gridY to the top edge: 16 x 53 = 848 and 16 x 64 = 1024.
    double gridY;
    double cellSize;
};
inline constexpr PhoneScreen MID_SCREEN{
    "640x960", 960, MID_SESSION,
    R"(<LayoutData name="PuzzlePalette"><item name="cell" width="850" height="284"/></LayoutData>)", 848, 53};
inline constexpr PhoneScreen TALL_SCREEN{
    "640x1136", 1136, TALL_SESSION,
    R"(<LayoutData name="PuzzlePalette"><item name="cell" width="346" height="114"/></LayoutData>)", 1024, 64};

// Every event the area view (and its palette view) sends, as "type" or "type x,y", with the debug menu's state
// at the moment of sending where it matters.
class AreaEvents : public kit::Guarded {
public:
    // Listeners are grouped by the event class their handler takes, so a new event type belongs in
    // the loop whose handler fits its class.
    void watch(PuzzleAreaView& view) {
        for (const char* type : {PuzzleAreaVCEvent::TOUCH_DOWN, PuzzleAreaVCEvent::TOUCH_MOVED}) {
            view.addEventListener(type, kit::listen(this, &AreaEvents::onCell));
        }
        for (const char* type : {PuzzleAreaVCEvent::PRESS_HOME, PuzzleAreaVCEvent::PRESS_RESET,
                                 PuzzleAreaVCEvent::PRESS_HINT, PuzzleAreaVCEvent::PRESS_MENU}) {
            view.addEventListener(type, kit::listen(this, &AreaEvents::onPress));
        }
        for (const char* type : {PuzzleMenuVCEvent::TOGGLE_EDIT, PuzzleMenuVCEvent::SAVE_PUZZLE}) {
            view.addEventListener(type, kit::listen(this, &AreaEvents::onMenu));
        }
        // This listener sits on the palette view itself, not on the area view like the others.
        view.pallettView()->addEventListener(PuzzlePallettVCEvent::PRESS_PALLETT,
                                           kit::listen(this, &AreaEvents::onPallett));
        _view = &view;
    }

    // The casts drop the fraction, so a point of 3.9,4.0 is recorded as "3,4" after the type.
    void onCell(PuzzleAreaVCEvent& event) {
        lines.push_back(event.type() + " " + std::to_string(static_cast<int>(event.point.x)) + "," +
                        std::to_string(static_cast<int>(event.point.y)));
    }
    // The menu state is read while the event is being handled, so the line shows what the view
    // reported at that moment even if the menu changes afterwards. The plain kit::Event is enough,
    // as only the type is used.
    void onPress(kit::Event& event) {
        lines.push_back(event.type() + (_view && _view->isDebugMenuUp() ? " (menu open)" : ""));
    }
    // A toggle is written as "on" or "off"; the other type watched here, SAVE_PUZZLE, is written
    // with the event's name.
    void onMenu(PuzzleMenuVCEvent& event) {
        lines.push_back(event.type() + " " + (event.type() == PuzzleMenuVCEvent::TOGGLE_EDIT
                                                  ? std::string(event.toggle ? "on" : "off")
                                                  : event.name));
    }
    void onPallett(PuzzlePallettVCEvent& event) { lines.push_back(event.type() + " " + std::to_string(event.colour)); }

    // Lines stand in order of arrival across all the handlers, so a test can compare the sequence
    // of different events.
    std::vector<std::string> lines;

private:
    // Not owned, and null until watch has run; onPress checks for that.
    const PuzzleAreaView* _view = nullptr;
};

// The grid view's fixture assets with the top bar's textures and a fixed layout; the view on a stage of the
// screen's size with synthetic touches.
class AreaViewTest : public GridViewTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the next lines already use Root::assets.
        GridViewTest::SetUp();
        addTopBarTextures(*Root::assets);
        // Both phone screens share this debug menu, so it is added once here and not in useScreen.
        Root::assets->addLayout(DEBUG_LAYOUT_NAME, parseLayout(PHONE_DEBUG_MENU));
        useScreen(MID_SCREEN);
        previousAutoLayout = AutoSizer::instance().currentLayout();
        previousAutoSize = Constants::autoSize;
        previousDeveloperMode = Constants::developerMode;
        // Set only after the old value has been saved, so that each test starts with developer
        // mode off and TearDown can restore what was there.
        Constants::developerMode = false;
    }
    void TearDown() override {
        // The view is null in a test that never called makeView. It is disposed of before the
        // globals are restored and before the base class tears down what it set up.
        if (view) view->dispose();
        view.reset();
        Constants::developerMode = previousDeveloperMode;
        Constants::autoSize = previousAutoSize;
        AutoSizer::instance().setCurrentLayout(previousAutoLayout);
        GridViewTest::TearDown();
    }

    static constexpr const char* DEBUG_LAYOUT_NAME = "DebugMenu";
    // Sizes of the shipped art: buttons 60, the tall target image 64 x 110, the mid one 116 x 94.
    static void addTopBarTextures(VandrelAssetManager& assets) {
        // The texture names are lookup keys and must match exactly; solid colours suffice because
        // the size is what the layout works with.
        for (const char* name : {"gameUI_homeUp", "gameUI_homeDown", "gameUI_homeOver", "gameUI_restartUp",
                                 "gameUI_restartDown", "gameUI_restartOver", "gameUI_hintUp", "gameUI_hintDown"}) {
            assets.addTexture(name, solidTexture(60, 60, 0xFF406080));
        }
        for (const char* name : {"gameUI_hintUp_iPad", "gameUI_hintDown_iPad"}) {
            assets.addTexture(name, solidTexture(80, 80, 0xFF406080));
        }
        assets.addTexture("gameUI_top_iPhone5Gold", solidTexture(64, 110, 0xFFE0B030));
        assets.addTexture("gameUI_top_iPhone5Silver", solidTexture(64, 110, 0xFFB0B0B0));
        assets.addTexture("gameUI_topGold_trans", solidTexture(116, 94, 0xFFE0B030));
        assets.addTexture("gameUI_topSilver_trans", solidTexture(116, 94, 0xFFB0B0B0));
        assets.addTexture("gameUI_topGold_iPad", solidTexture(150, 120, 0xFFE0B030));
        assets.addTexture("gameUI_topSilver_iPad", solidTexture(150, 120, 0xFFB0B0B0));
        assets.addTexture("gameUI_background_iPhone4", solidTexture(320, 64, 0xFF302020));
        assets.addTexture("stageLetterCircleA", solidTexture(56, 56, 0xFF802020));
    }

    // Call this before makeView, which uses whichever stage is current. Layouts are registered
    // under fixed names, so a second call supplies the new screen's data under the same names. The
    // width is 640 for both screens, and the processor is rebuilt because it is bound to one
    // stage.
    void useScreen(const PhoneScreen& phone) {
        screen = phone;
        Root::assets->addLayout(PuzzleAreaView::LAYOUT, parseLayout(phone.session));
        Root::assets->addLayout("PuzzlePalette", parseLayout(phone.palette));
        stage = std::make_shared<kit::Stage>(640, phone.height);
        touches = std::make_unique<kit::TouchProcessor>(*stage);
    }
    // A new view on the stage, its events recorded.
    PuzzleAreaView& makeView() {
        // A second call in the same test takes the earlier view off the stage first, so that two
        // views never compete for the same touches.
        if (view) {
            view->removeFromParent();
            view->dispose();
        }
        view = std::make_shared<PuzzleAreaView>();
        stage->addChild(view);
        // A new recorder starts with no lines, so events of an earlier view do not carry over.
        // Take references to events->lines only after this call.
        events = std::make_unique<AreaEvents>();
        events->watch(*view);
        return *view;
    }

    // Both phases carry id 1, which makes them one finger pressing and lifting. They are only
    // queued here; this helper does not advance the processor.
    void tap(double x, double y) {
        touches->enqueue(1, kit::Touch::BEGAN, x, y);
        touches->enqueue(1, kit::Touch::ENDED, x, y);
    }
    // The stage point of a place in the grid's own frame (one unit a cell, before the quarter turn).
    kit::Point onGrid(double column, double row) const {
        // The quarter turn sends rows to the right and columns upwards, hence the minus. On the
        // mid screen column 2, row 3 gives x = 3 x 53 = 159 and y = 848 - 2 x 53 = 742. No x
        // offset is added because the grid item has x = 0 in both sessions. Pass halves, such as
        // 2.5, to hit the middle of a cell.
        return {row * screen.cellSize, screen.gridY - column * screen.cellSize};
    }
    // The centre of a display object on the stage.
    static kit::Point centreOf(const kit::DisplayObject& object) {
        // Working from the bounds gives the middle wherever the object's own origin lies.
        const kit::Rectangle bounds = object.getBounds(nullptr);
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    void tapOn(const kit::DisplayObject& object) {
        const kit::Point centre = centreOf(object);
        tap(centre.x, centre.y);
    }
    // A touch event made by hand and sent to the grid view, as the processor would send it.
    void sendGridTouches(const std::vector<std::pair<std::string, kit::Point>>& phases) {
        std::vector<std::shared_ptr<kit::Touch>> made;
        int id = 1;
        for (const auto& [phase, at] : phases) {
            auto touch = std::make_shared<kit::Touch>(id++);
            touch->setPhase(phase);
            touch->setPosition(at.x, at.y);
            // The target is set by hand because the event skips the processor, and with it the
            // queue.
            touch->setTarget(view->gridView());
            made.push_back(touch);
        }
        kit::TouchEvent event(made);
        view->gridView()->dispatchEvent(event);
    }

    PhoneScreen screen = MID_SCREEN;
    std::shared_ptr<kit::Stage> stage;
    std::unique_ptr<kit::TouchProcessor> touches;
    std::shared_ptr<PuzzleAreaView> view;
    std::unique_ptr<AreaEvents> events;
    std::shared_ptr<LayoutDataAuto> previousAutoLayout;
    // Optional, so that an unset value is put back as unset.
    std::optional<std::string> previousAutoSize;
    bool previousDeveloperMode = false;
};

}  // namespace pelk::test
