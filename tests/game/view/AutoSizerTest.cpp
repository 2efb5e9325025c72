/*
 * Checks how the auto-sizer writes layout values into registered elements, and when it stops doing
 * so. The elements are plain records, records that can announce leaving the stage, and real
 * display objects; tests register them under an item name, then change the screen size or the
 * layout and read the properties back. Screen size and the auto-size mode are global constants, so
 * the fixture saves and restores them, while the sizer belongs to each test. The last tests cover
 * the choice between the mid and tall layouts, which measures one item's height under the mid
 * layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "game/data/Constants.h"
#include "game/data/LayoutDataAuto.h"
#include "game/data/LayoutItem.h"
#include "game/scenes/Root.h"
#include "game/view/AutoSizer.h"
#include "kit/display/Quad.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/events/EventDispatcher.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace {

using pelk::AutoSizer;
using pelk::Constants;
using pelk::LayoutDataAuto;

// A plain record: only the fields it was made with can be set.
class Record : public kit::PropertyTarget {
public:
    explicit Record(std::map<std::string, double, std::less<>> fields) : fields(std::move(fields)) {}

    std::optional<double> getProperty(std::string_view name) const override {
        const auto it = fields.find(name);
        return it == fields.end() ? std::nullopt : std::optional<double>(it->second);
    }
    // Refuses an unknown name instead of adding it, so a test can see from the field count that
    // nothing new was written.
    bool setProperty(std::string_view name, double value) override {
        const auto it = fields.find(name);
        if (it == fields.end()) return false;
        it->second = value;
        return true;
    }
    // Uses at(), which throws for a missing field, so a misspelt name ends the test instead of
    // reading as zero.
    double operator[](const std::string& name) const { return fields.at(name); }

    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, double, std::less<>> fields;
};

// A record that can leave the stage, as a display object does.
class StagedRecord : public kit::EventDispatcher, public Record {
public:
    StagedRecord() : Record({{"x", 0}, {"y", 0}}) {}
    // Sends the event alone; no stage or parent is involved.
    void leaveStage() { dispatchEventWith(kit::Event::REMOVED_FROM_STAGE); }
};

std::shared_ptr<LayoutDataAuto> parse(std::string_view text) {
    auto doc = kit::XmlDocument::parse(text);
    auto layout = std::make_shared<LayoutDataAuto>();
    EXPECT_TRUE(layout->initWithXML(doc.root()));
    return layout;
}

// The "PH" anchor multiplies by the screen's width: 0.5 gives 50 at a width of 100 and 320 at 640.
// "missing" and "nonsense" are deliberate: one names a property the test's record lacks, the other
// is a value that cannot be evaluated.
const char* LAYOUT = R"(<LayoutDataAuto name="test">
    <variable name="TITLESCALE" value="((H/2000)*1.8)+0.4"/>
    <item name="place"><property property="x" value="0.5" anchor="PH"/><property property="y" value="H"/></item>
    <item name="other"><property property="x" value="1"/><property property="y" value="2"/></item>
    <item name="title"><property property="scaleX" value="TITLESCALE"/><property property="missing" value="1"/>
      <property property="y" value="nonsense"/></item>
    <item name="pivot"><property property="pivotXPerc" value="0.5"/><property property="x" value="7"/></item>
  </LayoutDataAuto>)";

class AutoSizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A mode has to be set before anything is registered, since the sizer ignores
        // registrations without one.
        Constants::autoSize = "mid";
        sizer.setCurrentLayout(parse(LAYOUT));
    }
    void TearDown() override {
        Constants::autoSize = savedAutoSize;
        Constants::layoutWidth = savedWidth;
        Constants::layoutHeight = savedHeight;
    }
    // The constants must be written before onResize, because the sizer takes up a new size in that
    // call.
    void resize(int width, int height) {
        Constants::layoutWidth = width;
        Constants::layoutHeight = height;
        sizer.onResize();
    }
    // Starts at -1, which the "place" and "other" items do not produce, so an untouched field can
    // be told from a written one.
    static std::shared_ptr<Record> point() { return std::make_shared<Record>(Record({{"x", -1}, {"y", -1}})); }

    // Initialised while the fixture is constructed, before SetUp changes the mode.
    std::optional<std::string> savedAutoSize = Constants::autoSize;
    int savedWidth = Constants::layoutWidth;
    int savedHeight = Constants::layoutHeight;
    AutoSizer sizer;
};

TEST_F(AutoSizerTest, placesWithAHundredByHundredUntilTheFirstResizeThenFollowsEveryResize) {
    auto record = point();
    sizer.addElement(record, "place", true);
    EXPECT_EQ(sizer.width(), 100);
    EXPECT_EQ((*record)["x"], 50);
    EXPECT_EQ((*record)["y"], 100);
    kit::LogCapture log;
    resize(640, 1136);
    EXPECT_EQ(sizer.width(), 640);
    EXPECT_EQ((*record)["x"], 320);
    EXPECT_EQ((*record)["y"], 1136);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"resizing: width:640, height:1136"});

    auto later = point();
    // A registration made after a resize uses the size last taken up, without waiting for another
    // one.
    sizer.addElement(later, "place", true);
    EXPECT_EQ((*later)["x"], 320);
}

TEST_F(AutoSizerTest, assignsNaNAsItIsAndSkipsNamesTheElementLacks) {
    auto record = std::make_shared<Record>(Record({{"scaleX", 1}, {"y", 5}}));
    kit::LogCapture log;
    sizer.addElement(record, "title", true);
    // With the starting height of 100 this is 100 / 2000 * 1.8 + 0.4 = 0.49.
    EXPECT_NEAR((*record)["scaleX"], 0.49, 1e-12);
    EXPECT_TRUE(std::isnan((*record)["y"]));
    EXPECT_EQ(record->fields.size(), 2u);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[AutoSizer] unknown property \"missing\" of item \"title\" refused"});
    // Plain records have no bounds to measure a pivot from; the rest of the item still applies.
    auto pivoted = std::make_shared<Record>(Record({{"pivotX", 3}, {"x", 0}}));
    sizer.addElement(pivoted, "pivot", true);
    EXPECT_EQ((*pivoted)["pivotX"], 3);
    EXPECT_EQ((*pivoted)["x"], 7);
}

TEST_F(AutoSizerTest, keepsAnEntryWhoseItemIsMissingUntilALayoutHasIt) {
    auto record = point();
    sizer.addElement(record, "later", true);
    EXPECT_EQ((*record)["x"], -1);
    EXPECT_EQ(sizer.entryCount(), 1u);
    sizer.setCurrentLayout(parse(R"(<LayoutDataAuto><item name="later"><property property="x" value="W"/></item>
        </LayoutDataAuto>)"));
    // The entry was waiting for its item; W is still 100 because no resize has happened.
    EXPECT_EQ((*record)["x"], 100);
}

TEST_F(AutoSizerTest, reappliesOnlyForAnotherLayoutObject) {
    auto record = point();
    sizer.addElement(record, "other", true);
    // 99 serves as a marker: it survives as long as the sizer does not write the item again.
    record->setProperty("x", 99);
    sizer.setCurrentLayout(sizer.currentLayout());
    EXPECT_EQ((*record)["x"], 99);
    sizer.setCurrentLayout(parse(LAYOUT));
    EXPECT_EQ((*record)["x"], 1);
    // Without a layout a resize has nothing to apply, so the marker below stays.
    sizer.setCurrentLayout(nullptr);
    record->setProperty("x", 99);
    resize(640, 960);
    EXPECT_EQ((*record)["x"], 99);
}

TEST_F(AutoSizerTest, applyOnceKeepsNoEntryAndRemovalTakesOnlyTheFirstEntryOfAnObject) {
    auto once = point();
    sizer.addElement(once, "other", true);
    sizer.removeElement(once);
    EXPECT_EQ(sizer.entryCount(), 0u);
    // Removing the entry does not undo the values it has written.
    EXPECT_EQ((*once)["x"], 1);

    auto twice = point();
    sizer.addElement(twice, "other", true);
    sizer.addElement(twice, "place", true);
    EXPECT_EQ(sizer.entryCount(), 2u);
    EXPECT_EQ((*twice)["x"], 50);
    sizer.removeElement(twice);
    EXPECT_EQ(sizer.entryCount(), 1u);
    twice->setProperty("x", -1);
    resize(640, 960);
    // The "other" entry was registered first and went first, leaving "place" to give 0.5 * 640 =
    // 320; had "place" gone instead, x would be 1.
    EXPECT_EQ((*twice)["x"], 320);
}

TEST_F(AutoSizerTest, aFollowedElementStopsFollowingWhenItFirstLeavesTheStage) {
    auto element = std::make_shared<StagedRecord>();
    sizer.addElement(element, "place");
    sizer.addElement(element, "other");
    EXPECT_TRUE(element->hasEventListener(kit::Event::REMOVED_FROM_STAGE));
    element->leaveStage();
    // Exactly one entry goes, with the listener; the second entry stays and follows.
    EXPECT_EQ(sizer.entryCount(), 1u);
    EXPECT_FALSE(element->hasEventListener(kit::Event::REMOVED_FROM_STAGE));
    // The listener went with the first entry, so a second exit removes nothing.
    element->leaveStage();
    EXPECT_EQ(sizer.entryCount(), 1u);
    resize(640, 960);
    // The remaining entry is "other", whose x is a plain 1 at any screen size.
    EXPECT_EQ((*element)["x"], 1);
    sizer.removeElement(element.get());
    element->setProperty("x", -1);
    resize(640, 1136);
    EXPECT_EQ((*element)["x"], -1);

    // Registering again adds both anew.
    sizer.addElement(element, "place");
    EXPECT_TRUE(element->hasEventListener(kit::Event::REMOVED_FROM_STAGE));
    EXPECT_EQ((*element)["x"], 320);
    element->leaveStage();
    EXPECT_EQ(sizer.entryCount(), 0u);
}

TEST_F(AutoSizerTest, stayAndApplyOnceRegistrationsDoNotListenForTheStage) {
    auto stay = std::make_shared<StagedRecord>();
    sizer.addElement(stay, "other", true);
    EXPECT_FALSE(stay->hasEventListener(kit::Event::REMOVED_FROM_STAGE));
    stay->leaveStage();
    EXPECT_EQ(sizer.entryCount(), 1u);

    auto followedOnce = std::make_shared<StagedRecord>();
    sizer.addElement(followedOnce, "place");
    // Removal by hand takes the stage listener off too; the one entry left belongs to "stay".
    sizer.removeElement(followedOnce);
    EXPECT_FALSE(followedOnce->hasEventListener(kit::Event::REMOVED_FROM_STAGE));
    EXPECT_EQ(sizer.entryCount(), 1u);
}

TEST_F(AutoSizerTest, ignoresEverythingWhileAutoSizeIsEmpty) {
    auto record = point();
    sizer.addElement(record, "other", true);
    // An unset mode and an empty one both switch the sizer off: adding writes nothing, and
    // removing leaves the earlier entry in place.
    for (const auto& off : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        Constants::autoSize = off;
        auto ignored = point();
        sizer.addElement(ignored, "other", true);
        EXPECT_EQ((*ignored)["x"], -1);
        sizer.removeElement(record);
        EXPECT_EQ(sizer.entryCount(), 1u);
    }
}

TEST_F(AutoSizerTest, forgetsElementsThatNoLongerExist) {
    auto kept = point();
    {
        auto gone = point();
        sizer.addElement(gone, "other", true);
        sizer.addElement(kept, "other", true);
    }
    // "gone" was destroyed with its block, so the sizer did not keep it alive, and after this
    // resize its entry is no longer counted.
    resize(640, 960);
    EXPECT_EQ(sizer.entryCount(), 1u);
    EXPECT_EQ((*kept)["x"], 1);
}

TEST_F(AutoSizerTest, displayObjectsTakePivotsFromTheirOwnBoundsAndSizesThroughTheirScale) {
    sizer.setCurrentLayout(parse(R"(<LayoutDataAuto>
        <item name="button"><property property="pivotXPerc" value="0.5"/><property property="pivotYPerc" value="0.25"/>
          <property property="x" value="0.5" anchor="PH"/><property property="width" value="W"/></item>
        </LayoutDataAuto>)"));
    auto quad = std::make_shared<kit::Quad>(200, 100);
    // The scale of 3 shows that pivots come from the unscaled 200 x 100 bounds: 0.5 * 200 = 100
    // and 0.25 * 100 = 25. Setting the width to W = 100 then turns scaleX into 100 / 200 = 0.5 and
    // leaves scaleY at 3.
    quad->setScale(3);
    sizer.addElement(quad, "button", true);
    EXPECT_EQ(quad->pivotX(), 100);
    EXPECT_EQ(quad->pivotY(), 25);
    EXPECT_EQ(quad->x(), 50);
    EXPECT_DOUBLE_EQ(quad->scaleX(), 0.5);
    EXPECT_EQ(quad->scaleY(), 3);
}

TEST_F(AutoSizerTest, aDisplayObjectThatLeavesTheStageWithItsParentIsNoLongerMoved) {
    kit::Stage stage(640, 960);
    auto page = std::make_shared<kit::Sprite>();
    auto button = std::make_shared<kit::Quad>(10, 10);
    page->addChild(button);
    stage.addChild(page);
    sizer.addElement(button, "other");
    sizer.addElement(button, "place");
    EXPECT_EQ(button->x(), 50);
    // The button stays a child of the page, yet it leaves the stage along with it, and that ends
    // its first registration.
    stage.removeChild(page.get());
    EXPECT_EQ(sizer.entryCount(), 1u);
    stage.addChild(page);
    stage.removeChild(page.get());
    EXPECT_EQ(sizer.entryCount(), 1u);
    button->setX(-1);
    resize(640, 960);
    EXPECT_EQ(button->x(), 320);
    sizer.removeElement(button);
    stage.addChild(page);
    resize(640, 1136);
    EXPECT_EQ(button->x(), 320);
}

// The start-up's choice between the mid and tall layouts, as far as it rests on the auto-sizer.
std::string probe(AutoSizer& sizer, int width, int height, std::string_view midText = pelk::Root::LayoutDataAutoMidXML) {
    Constants::layoutWidth = width;
    Constants::layoutHeight = height;
    // The size has to be taken up before the item is measured, since its height depends on it.
    sizer.onResize();
    auto mid = parse(midText);
    auto tall = parse(pelk::Root::LayoutDataAutoTallXML);
    sizer.setCurrentLayout(mid);
    // Height starts at 0, so a layout that does not write it falls under the limit and the answer
    // is "tall".
    auto record = std::make_shared<Record>(Record({{"height", 0}}));
    sizer.addElement(record, "pallet_cells", true);
    // Registering and removing at once takes the measurement without leaving an entry behind.
    sizer.removeElement(record);
    if ((*record)["height"] < 78) {
        sizer.setCurrentLayout(tall);
        return "tall";
    }
    return "mid";
}

TEST_F(AutoSizerTest, probeChoosesTallExactlyOnScreensTallerThanAboutOnePointSix) {
    // 600 x 940 and 600 x 980, with ratios of about 1.57 and 1.63, close in on the limit from both
    // sides; 1136 x 640 is a screen wider than it is tall.
    const struct {
        int width, height;
        const char* mode;
    } cases[] = {
        {640, 960, "mid"},  {768, 1024, "mid"}, {600, 940, "mid"},   {1136, 640, "mid"},
        {640, 1136, "tall"}, {733, 1304, "tall"}, {1080, 1920, "tall"}, {600, 980, "tall"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(probe(sizer, c.width, c.height), c.mode) << c.width << " x " << c.height;
    }
    // This layout has no items, so the measured height stays 0 and tall is chosen even at 640 x
    // 960.
    EXPECT_EQ(probe(sizer, 640, 960, R"(<LayoutDataAuto name="LayoutDataAutoTall"/>)"), "tall");
}

TEST_F(AutoSizerTest, probeMovesEarlierRegistrationsToTheChosenLayoutAndKeepsTheMidPaletteHeight) {
    auto loading = std::make_shared<Record>(Record({{"x", 0}, {"y", 0}, {"scaleX", 1}, {"scaleY", 1}}));
    sizer.setCurrentLayout(parse(pelk::Root::LayoutDataAutoMidXML));
    // Registered before the probe and kept, so it must follow both the resize and the change of
    // layout that the probe makes.
    sizer.addElement(loading, "loading", true);
    ASSERT_EQ(probe(sizer, 640, 960), "mid");
    EXPECT_EQ((*loading)["x"], 320);
    EXPECT_NEAR((*loading)["scaleX"], 960.0 / 2000 * 1.8 + 0.4, 1e-12);

    // The palette strip's fixed "cell" item, in mid mode.
    auto cell = std::make_shared<pelk::LayoutItem>();
    cell->width = 850;
    cell->height = 284;
    // Under the mid layout this registration must leave the item's own width and height as they
    // were.
    sizer.addElement(cell, "pallet_cells", true);
    sizer.removeElement(cell);
    EXPECT_EQ(cell->width, 850);
    EXPECT_EQ(cell->height, 284);

    ASSERT_EQ(probe(sizer, 640, 1136), "tall");
    // The same entry now takes its y from the tall layout: 0.73 * 1136 = 829.28.
    EXPECT_EQ((*loading)["y"], 0.73 * 1136);
}

}  // namespace
