// The shipped fixed layouts and the phone automatic layouts, read and applied with the game's own readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedDataSupport.h"
#include "game/PlatformAndroid.h"
#include "game/data/Constants.h"
#include "game/data/LayoutData.h"
#include "game/data/LayoutDataAuto.h"
#include "game/data/LayoutItem.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/display/Sprite.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/Texture.h"
#include "kit/storage/StorageFolders.h"
#include "kit/text/TextField.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace pelk::test {
namespace {

namespace fs = std::filesystem;

// The three folders, as bits of the table below.
constexpr unsigned DESKTOP = 1, MID = 2, TALL = 4, ALL = DESKTOP | MID | TALL, PHONES = MID | TALL;

// The keys are single bits, so one can be tested directly against the mask of a layout or item
// row.
const std::map<unsigned, const char*> FOLDERS = {
    {DESKTOP, "desktop_1080"}, {MID, "iphone"}, {TALL, "iphone5"}};

// The mask defaults to ALL, so a bare {"text"} stands for every folder that has the layout. An
// item is expected only where both its own mask and its layout's mask have the folder's bit.
struct ItemRow {
    const char* name;
    unsigned folders = ALL;  // of those that hold the layout
};
// The layout's mask is tested before its items: "Debug" is DESKTOP only, so its items are not
// expected in the phone folders although their own masks say ALL.
struct LayoutRow {
    const char* name;
    unsigned folders;
    std::vector<ItemRow> items;  // in file order
};

// Every layout, the folders that hold it and its items in file order.
const std::vector<LayoutRow>& layoutTable() {
    // A static local, so the rows are built on the first call and the returned reference stays
    // good for the rest of the run.
    static const std::vector<LayoutRow> rows = {
        {"Credits", ALL, {{"textArea"}, {"lineSize"}, {"lineSpace"}, {"checkBox"}, {"checkLineShift"}, {"icons"}}},
        {"Debug", DESKTOP, {{"closeButton"}, {"levelList1"}}},
        {"DebugMenu", DESKTOP | MID,
         {{"Menu"}, {"Title"}, {"EditTitle"}, {"EditCheck"}, {"BlockerTitle", DESKTOP}, {"BlockerButton"},
          {"LevelName"}, {"SaveButton"}}},
        {"HintOverlay", ALL,
         {{"palletCircle"}, {"gridCircle"}, {"arrowBar"}, {"arrowHead"}, {"arrowXFirst", MID}, {"arrowYFirst", TALL},
          {"arrowSpeed"}}},
        {"HintPopupReset", ALL, {{"box"}, {"bulb"}, {"text"}, {"crossButton"}, {"resetButton"}}},
        {"HintPopupSelectNewUL", DESKTOP | MID,
         {{"box"}, {"bulb"}, {"text"}, {"bankText"}, {"newButton"}, {"newButtonText1"}, {"crossButton"}}},
        {"HintPopupSelectNextUL", DESKTOP | MID,
         {{"box"}, {"bulb"}, {"text"}, {"bankText"}, {"showButton"}, {"showButtonText"}, {"newButton"},
          {"newButtonText1"}, {"crossButton"}}},
        {"PuzzleMenu", DESKTOP, {{"background"}, {"closeButton"}, {"levelList1"}, {"buttonCont"}, {"dataText"}}},
        {"PuzzlePalette", ALL, {{"cell"}, {"corner", PHONES}}},
        {"PuzzleSaveMenu", DESKTOP, {{"background"}, {"cancelButton"}, {"saveButton"}, {"nameField"}}},
        {"PuzzleSession", ALL,
         {{"pallet"}, {"grid"}, {"menu"}, {"menu_top"}, {"menu_reset"}, {"menu_home"}, {"menu_target"},
          {"menu_turns"}, {"overlaps"}, {"menu_bgCover", DESKTOP}, {"menu_levelTitle", DESKTOP},
          {"menu_levelNum", DESKTOP}, {"menu_hints"}, {"iph4BG", MID}}},
        {"Table", ALL,
         {{"bg"}, {"panels"}, {"pageInd"}, {"title"}, {"moreArrow"}, {"moreImage"}, {"puzzle1"}, {"puzzle2"},
          {"puzzle3"}, {"puzzle4"}, {"puzzle5"}, {"puzzle6"}, {"puzzle7"}, {"puzzle8"}, {"puzzle9"},
          {"puzzleRender"}, {"puzzleGrow"}, {"puzzleScore"}, {"puzzleScorePlace"}, {"scoreTextOffset", DESKTOP},
          {"iconTextOffset", PHONES}, {"puzzleTutCover"}, {"credits"}, {"pageNext", DESKTOP},
          {"pagePrev", DESKTOP}, {"fullScreenButton", DESKTOP}, {"backgroundGap", MID}}},
        // The desktop file repeats the premium button with the same values.
        {"Title", ALL,
         {{"classicButton"}, {"premiumButton"}, {"premiumButton", DESKTOP}, {"iButton"}, {"debugButton"},
          {"percentageIcon"}}},
        {"Tutorial", ALL,
         {{"boxText"}, {"boxText_ScoreOverride", PHONES}, {"colourBox"}, {"colourArrow"}, {"fillBox"},
          {"fillArrow"}, {"scoreBox"}, {"scoreArrow"}}},
    };
    return rows;
}

// What an item may carry besides its name; the file test fails on any other attribute, so a
// misspelt one can't slip by.
const std::set<std::string> ATTRIBUTES = {"x", "y", "scaleX", "scaleY", "rotation", "width", "height"};

// Every field of every item, so that two layouts compare as text.
std::string describe(const LayoutData& layout) {
    // Numbers are written with the stream's default six significant digits, so smaller differences
    // don't count. setRotation is written beside rotation, so two items with the same angle still
    // differ when that member does.
    std::ostringstream out;
    for (const auto& [name, item] : layout.items) {
        out << name << ' ' << item->x << ' ' << item->y << ' ' << item->scaleX << ' ' << item->scaleY << ' '
            << item->rotation << ' ' << item->setRotation << ' ' << item->width << ' ' << item->height << '\n';
    }
    return out.str();
}

// The layouts of the table that the manager holds; the files' own test makes sure there are no others.
std::vector<std::string> layoutNames(const VandrelAssetManager& assets) {
    // Names come back in table order whatever the loading order was, so the lists of two managers
    // can be compared directly.
    std::vector<std::string> names;
    for (const LayoutRow& row : layoutTable()) {
        if (assets.getLayout(row.name)) names.push_back(row.name);
    }
    return names;
}

// The local document owns the elements, so the layout has to be filled before this function
// returns. A refusal is recorded as a failure, but the layout is still handed back.
std::shared_ptr<LayoutDataAuto> parseAuto(std::string_view text) {
    auto document = kit::XmlDocument::parse(text);
    auto layout = std::make_shared<LayoutDataAuto>();
    EXPECT_TRUE(layout->initWithXML(document.root()));
    return layout;
}

// The shipped layouts (and, where a test needs them, the 1x textures) loaded as the game loads them, on a
// hand-driven millisecond clock; the configuration and the auto-sizer are put back afterwards.
class ShippedLayouts : public ::testing::Test {
protected:
    void SetUp() override {
        loop.clear();
        // The lambda refers to this fixture's `now`, so TearDown must restore the former source
        // before the object goes.
        previousClock = loop.setClockSource([this] { return now; });
    }
    void TearDown() override {
        // The auto-sizer is a singleton; a layout left current here would reach into the next
        // test.
        AutoSizer::instance().setCurrentLayout(nullptr);
        Constants::autoSize = autoSize;
        Constants::layoutWidth = layoutWidth;
        Constants::layoutHeight = layoutHeight;
        Constants::developerMode = developerMode;
        // The developer-mode test points the application folder at the assets; here it goes back
        // to an empty path.
        kit::StorageFolders::setPath(kit::StorageFolder::Application, {});
        loop.clear();
        loop.setClockSource(previousClock);
    }

    void pump() {
        // The clock moves before the due work runs, so work set for a later millisecond is reached
        // in its turn. The limit ends a load that never settles, which load() then reports.
        for (int turn = 0; turn < 200000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
    }
    // The folders queued in order into one asset manager, as the platform queues the layout sets; verbose, it
    // traces its refusals.
    std::shared_ptr<VandrelAssetManager> load(const std::vector<VandrelAssetManager::Asset>& assets,
                                              bool isVerbose = false) {
        auto manager = std::make_shared<VandrelAssetManager>(1);
        manager->setVerbose(isVerbose);
        manager->enqueue(assets);
        manager->loadQueue();
        pump();
        EXPECT_FALSE(manager->isLoading());
        return manager;
    }
    std::shared_ptr<VandrelAssetManager> loadSet(unsigned set) {
        // The mid folder is the base of both sets. For tall, iphone5 is queued after it, so a
        // layout found in both comes from the later folder: 8 of the 11 are replaced, while
        // DebugMenu and the two HintPopupSelect layouts stay as in mid.
        std::vector<VandrelAssetManager::Asset> folders = {assetsDir() / "layouts" / "iphone"};
        if (set == TALL) folders.push_back(assetsDir() / "layouts" / "iphone5");
        return load(folders);
    }
    // The automatic layout of the set current over a stage of that size, as after the start-up's probe.
    void useAutomaticLayout(unsigned set, double width, double height) {
        Constants::autoSize = set == TALL ? "tall" : "mid";
        Constants::layoutWidth = static_cast<int>(width);
        Constants::layoutHeight = static_cast<int>(height);
        // The old layout is dropped before the resize is announced, so it isn't applied to the new
        // stage size; the set's own layout becomes current last.
        AutoSizer::instance().setCurrentLayout(nullptr);
        AutoSizer::instance().onResize();
        AutoSizer::instance().setCurrentLayout(
            parseAuto(set == TALL ? Root::LayoutDataAutoTallXML : Root::LayoutDataAutoMidXML));
    }

    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::RunLoop::ClockSource previousClock;
    double now = 1000;
    // These members are filled when the fixture object is built, before SetUp and the test body,
    // so they hold the values that TearDown must put back.
    const std::optional<std::string> autoSize = Constants::autoSize;
    const int layoutWidth = Constants::layoutWidth;
    const int layoutHeight = Constants::layoutHeight;
    const bool developerMode = Constants::developerMode;
};

TEST_F(ShippedLayouts, everyFileHoldsItsLayoutsItemsInFileOrderAndNumbersOnly) {
    for (const auto& [bit, folder] : FOLDERS) {
        // Both maps lead from a layout's name to its item names in file order, so the single
        // comparison at the end catches a missing, extra, repeated or reordered item as well as a
        // missing or extra layout.
        std::map<std::string, std::vector<std::string>> expected;
        for (const LayoutRow& row : layoutTable()) {
            // Skipped before the subscript below, which would create an empty entry and so demand
            // a layout that the folder doesn't hold.
            if ((row.folders & bit) == 0) continue;
            auto& names = expected[row.name];
            for (const ItemRow& item : row.items) {
                // For the mid folder the bit is 2: "BlockerTitle" has mask 1 and is left out,
                // while "LevelName" has mask 7 and is kept.
                if (item.folders & bit) names.push_back(item.name);
            }
        }
        // The tall folder holds only the layouts that differ on tall screens.
        if (bit == TALL) {
            // Checks the table itself, before a file is read, so a wrong folder mask shows up as
            // such.
            EXPECT_EQ(expected.size(), 8u);
        }
        std::map<std::string, std::vector<std::string>> found;
        for (const ShippedFile& file : shippedFiles(std::string("layouts/") + folder)) {
            SCOPED_TRACE(file.path.string());
            const kit::XmlElement root = file.document.root();
            LayoutData layout;
            // The layout is built only to prove that the game's reader accepts the file. Names are
            // then taken from the XML, because the layout keeps its items by name and would hide a
            // repeated one, such as the desktop's second premiumButton.
            ASSERT_TRUE(layout.initWithXML(root));
            const std::string name = root.attributeText("name");
            EXPECT_EQ(file.path.stem().string(), name) << "a file bears its layout's name";
            // Asked before the subscript below creates the entry; afterwards the count would be 1
            // for any name.
            EXPECT_EQ(found.count(name), 0u) << "two files of " << name;
            auto& names = found[name];
            for (const kit::XmlElement& item : root.children("item")) {
                names.push_back(item.attributeText("name"));
                for (const auto& [attribute, text] : item.attributes()) {
                    if (attribute == "name") continue;
                    EXPECT_EQ(ATTRIBUTES.count(attribute), 1u) << names.back() << ": " << attribute;
                    // The raw text goes into the message, since a non-finite number alone wouldn't
                    // show what the file says.
                    EXPECT_TRUE(std::isfinite(item.attributeNumber(attribute))) << names.back() << ": " << text;
                }
            }
        }
        EXPECT_EQ(found, expected) << folder;
    }
}

TEST_F(ShippedLayouts, everyFolderLoadsWithoutARefusalAndTheTallSetIsTheMidSetWithItsEightInPlace) {
    // Must exist before the loads whose lines it collects. The three single folders are loaded
    // verbosely; the combined tall set needs no tracing, because both its folders have already
    // been traced.
    kit::LogCapture log;
    const auto desktop = load({assetsDir() / "layouts" / "desktop_1080"}, true);
    // Loaded without the mid folder beneath it, this shows which layouts the tall folder supplies
    // by itself.
    const auto tallOnly = load({assetsDir() / "layouts" / "iphone5"}, true);
    const auto mid = load({assetsDir() / "layouts" / "iphone"}, true);
    const auto tall = loadSet(TALL);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("Error loading"), std::string::npos) << line;
        EXPECT_EQ(line.find("not recognized"), std::string::npos) << line;
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    }
    EXPECT_EQ(layoutNames(*desktop).size(), 14u);
    EXPECT_EQ(layoutNames(*mid).size(), 11u);
    ASSERT_EQ(layoutNames(*tallOnly).size(), 8u);
    // The tall folder may replace layouts but must not bring in a name that mid lacks, so both
    // lists hold the same 11.
    ASSERT_EQ(layoutNames(*tall), layoutNames(*mid));
    for (const std::string& name : layoutNames(*tall)) {
        SCOPED_TRACE(name);
        // Null for the three layouts that only mid supplies, which must then come through
        // unchanged. Otherwise the tall version must have replaced the layout whole: had items
        // been merged, PuzzleSession would keep mid's "iph4BG" and the texts would differ.
        const auto own = tallOnly->getLayout(name);
        EXPECT_EQ(describe(*tall->getLayout(name)), describe(own ? *own : *mid->getLayout(name)));
    }
    // The two cases the platform's loading order decides.
    EXPECT_EQ(tall->getLayout("PuzzleSession")->item("grid")->scaleX, 64);
    // Absent from the tall folder, this popup must survive the loading of the second folder
    // untouched.
    EXPECT_EQ(describe(*tall->getLayout("HintPopupSelectNewUL")), describe(*mid->getLayout("HintPopupSelectNewUL")));
    // The phone debug menu is written with no blank between two attributes and still reads whole.
    const auto check = mid->getLayout("DebugMenu")->item("EditCheck");
    EXPECT_EQ(check->scaleX, 2);
    EXPECT_EQ(check->scaleY, 2);
    EXPECT_EQ(mid->getLayout("DebugMenu")->item("BlockerButton")->y, 85);
}

TEST_F(ShippedLayouts, bothPhoneSetsHoldWhatTheScreensReadAndSwitchOnlyTheirOwnFeatures) {
    // What the phone screens read; the switches follow.
    const std::map<std::string, std::vector<std::string>> required = {
        {"Credits", {"textArea", "lineSpace"}},
        {"DebugMenu", {"Menu", "Title", "EditTitle", "EditCheck", "BlockerButton", "LevelName", "SaveButton"}},
        {"HintOverlay", {"palletCircle", "gridCircle", "arrowBar", "arrowHead", "arrowSpeed"}},
        {"HintPopupReset", {"box", "bulb", "text", "crossButton", "resetButton"}},
        {"HintPopupSelectNewUL", {"box", "bulb", "text", "bankText", "newButton", "newButtonText1", "crossButton"}},
        {"HintPopupSelectNextUL",
         {"box", "bulb", "text", "bankText", "showButton", "showButtonText", "newButton", "newButtonText1",
          "crossButton"}},
        {"PuzzlePalette", {"cell"}},
        {"PuzzleSession",
         {"pallet", "grid", "menu", "menu_top", "menu_target", "menu_turns", "menu_hints", "menu_reset", "menu_home",
          "overlaps"}},
        {"Table",
         {"bg", "panels", "pageInd", "puzzle1", "puzzle2", "puzzle3", "puzzle4", "puzzle5", "puzzle6", "puzzle7",
          "puzzle8", "puzzle9", "puzzleRender", "puzzleScore", "puzzleScorePlace", "credits"}},
        {"Title", {"classicButton", "premiumButton", "iButton", "debugButton"}},
        {"Tutorial", {"boxText", "colourBox", "colourArrow", "fillBox", "fillArrow", "scoreBox", "scoreArrow"}},
    };
    // Items whose mere presence matters, with the presence expected in each set. An item that must
    // be absent is as much a requirement as one that must be there.
    struct Switch {
        const char* layout;
        const char* item;
        bool inMid;
        bool inTall;
    };
    // "arrowXFirst" shows how the columns come about: mid's HintOverlay has it, but the tall set
    // replaces that layout whole with one that lacks it, giving true, false.
    const Switch switches[] = {
        {"HintOverlay", "arrowXFirst", true, false},       {"PuzzlePalette", "corner", true, true},
        {"PuzzleSession", "iph4BG", true, false},          {"PuzzleSession", "menu_top_iPad", false, false},
        {"PuzzleSession", "menu_levelTitle", false, false}, {"Table", "pageNext", false, false},
        {"Table", "pagePrev", false, false},               {"Table", "fullScreenButton", false, false},
        {"Table", "scoreTextOffset", false, false},        {"Credits", "icons", true, true},
        {"Title", "percentageIcon", true, true},           {"Tutorial", "boxText_ScoreOverride", true, true},
    };
    for (const unsigned set : {MID, TALL}) {
        const auto assets = loadSet(set);
        SCOPED_TRACE(set == MID ? "mid" : "tall");
        for (const auto& [layoutName, items] : required) {
            const auto layout = assets->getLayout(layoutName);
            // Fatal, because the layout is dereferenced next and again in the loop over the
            // switches, whose layouts are all named in `required`.
            ASSERT_TRUE(layout) << layoutName;
            for (const auto& item : items) EXPECT_TRUE(layout->item(item)) << layoutName << " " << item;
        }
        for (const Switch& s : switches) {
            // Comparing presence as a bool checks both directions at once: a missing item and one
            // that shouldn't be there fail alike.
            EXPECT_EQ(assets->getLayout(s.layout)->item(s.item) != nullptr, set == MID ? s.inMid : s.inTall)
                << s.layout << " " << s.item;
        }
    }
}

TEST_F(ShippedLayouts, inDeveloperModeTheDesktopToolLayoutsJoinThePhoneSetAndReplaceNothing) {
    // The application folder, the developer mode and the set's name are all in place before
    // resourceFolders() is asked, so its answer reflects this configuration.
    kit::StorageFolders::setPath(kit::StorageFolder::Application, assetsDir());
    Constants::developerMode = true;
    for (const char* set : {"mid", "tall"}) {
        SCOPED_TRACE(set);
        Constants::autoSize = set;
        // The last list holds the layout folders. It is rebuilt below as a vector of assets in the
        // same order, because the order decides which layout wins when a name occurs twice.
        const auto layouts = PlatformAndroid::resourceFolders().back();
        const auto withTools = load(std::vector<VandrelAssetManager::Asset>(layouts.begin(), layouts.end()));
        const auto phones = loadSet(std::string(set) == "tall" ? TALL : MID);
        for (const char* name : {"Debug", "PuzzleMenu", "PuzzleSaveMenu"}) EXPECT_TRUE(withTools->getLayout(name));
        // For both sets this is 11 phone layouts plus the 3 tools, 14 in all; a further desktop
        // layout known to the table would raise the count.
        ASSERT_EQ(layoutNames(*withTools).size(), layoutNames(*phones).size() + 3);
        for (const std::string& name : layoutNames(*phones)) {
            // The desktop folder has layouts of the same names, such as "Title"; equal text shows
            // that none of them displaced the phone version.
            EXPECT_EQ(describe(*withTools->getLayout(name)), describe(*phones->getLayout(name))) << name;
        }
    }
}

TEST_F(ShippedLayouts, theProbeChoosesTallExactlyOnTheTallScreensAndThePaletteFollowsTheGrid) {
    struct Case {
        int width, height;
        bool isTall;
    };
    for (const Case& c :
         {Case{640, 960, false}, Case{768, 1024, false}, Case{640, 1136, true}, Case{733, 1304, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The mid layout is used on tall screens too, because the set is chosen from the probe's
        // answer and so can't be known beforehand.
        useAutomaticLayout(MID, c.width, c.height);
        auto probe = std::make_shared<LayoutItem>();
        // Adding the record fills it from the current automatic layout, and removing it at once
        // ends the following but leaves the values to be read. A height under 78 is the sign of a
        // tall screen.
        AutoSizer::instance().addElement(probe, "pallet_cells", true);
        AutoSizer::instance().removeElement(probe);
        EXPECT_EQ(probe->height < 78, c.isTall);
        if (c.isTall) continue;
        // On a mid screen the strip keeps its depth and runs the grid's height plus the 2 it overhangs.
        auto cell = std::make_shared<LayoutItem>();
        // Plain records stand in for the real display objects, as only the numbers the automatic
        // layout writes are needed.
        auto grid = std::make_shared<LayoutItem>();
        for (const auto& [record, name] : {std::pair{cell, "pallet_cells"}, std::pair{grid, "grid"}}) {
            AutoSizer::instance().addElement(record, name, true);
            AutoSizer::instance().removeElement(record);
        }
        EXPECT_EQ(cell->height, 284);
        // The grid is 16 cells long and the overhang grows with it: at a scale of 53 the strip
        // must be 16 * 53 + 2 = 850 long, at any other scale proportionally more or less.
        EXPECT_NEAR(cell->width, 16 * grid->scaleX + 2 * grid->scaleX / 53, 1e-9);
    }
}

// Places what the screens place from the layouts, with the textures' own sizes, and measures it on the stage.
class ShippedScreens : public ShippedLayouts {
protected:
    // Runs once, before any fixture object exists, so pump() and the fixture's clock aren't
    // available and the loop is driven by hand. The textures are then shared by the tests of the
    // suite instead of being loaded for each.
    static void SetUpTestSuite() {
        ASSERT_TRUE(kit::HeadlessGl::makeCurrent());
        kit::LogCapture quiet;
        auto& loop = kit::RunLoop::instance();
        double now = 1000;
        auto previous = loop.setClockSource([&now] { return now; });
        textures = std::make_shared<VandrelAssetManager>(1);
        textures->enqueue(assetsDir() / "textures_png" / "1x");
        textures->loadQueue();
        for (int turn = 0; turn < 200000 && loop.hasPending(); ++turn) {
            now += 1;
            loop.runDue();
        }
        // Put back before this function returns, since the lambda refers to a local variable.
        loop.setClockSource(previous);
        // The text test measures with the fonts named in Root, so they have to be registered
        // before it runs.
        Root::registerFonts();
    }
    // Releases the shared textures with the suite instead of leaving them to the destruction of
    // statics at exit.
    static void TearDownTestSuite() { textures.reset(); }

    // Pairs an object with the label by which the checks and the lists of exceptions refer to it.
    struct Placed {
        std::string label;
        std::shared_ptr<kit::DisplayObject> object;
    };

    // A missing texture is recorded as a failure, and an empty one by one picture takes its place,
    // so the rest of the screen can still be placed and measured.
    std::shared_ptr<kit::Image> image(const char* name) {
        auto texture = textures->getTexture(name);
        EXPECT_TRUE(texture) << name;
        return std::make_shared<kit::Image>(texture ? texture : kit::Texture::empty(1, 1));
    }
    // Only what is entered in `placed` is measured against the screen's edges; other children
    // count merely through the bounds of their parents. The pointer is moved last because addChild
    // needs it first.
    void add(kit::DisplayObjectContainer& parent, const std::string& label, std::shared_ptr<kit::DisplayObject> child) {
        parent.addChild(child);
        placed.push_back({label, std::move(child)});
    }
    // Leaves the object registered, unlike applyOnce(). In the fixed cases no automatic layout is
    // current, so the fixed position given beforehand is what counts.
    void follow(const std::shared_ptr<kit::DisplayObject>& object, const char* item) {
        AutoSizer::instance().addElement(object, item, true);
    }
    // Takes the automatic values once and then lets go. It accepts any property target, so it
    // works for a plain LayoutItem record as well as for a display object.
    void applyOnce(const std::shared_ptr<kit::PropertyTarget>& object, const char* item) {
        AutoSizer::instance().addElement(object, item, true);
        AutoSizer::instance().removeElement(object);
    }
    // The reference leads to the manager's own record, so it holds only while `layouts` does, and
    // a caller that wants to alter it must copy it first. A missing item is a failure, but a
    // shared blank is returned so that placing goes on.
    LayoutItem& item(const char* layout, const char* name) {
        const auto found = layouts->getLayout(layout) ? layouts->getLayout(layout)->item(name) : nullptr;
        EXPECT_TRUE(found) << layout << " " << name;
        static LayoutItem blank;
        return found ? *found : blank;
    }

    // The puzzle screen: palette strip, grid and top bar.
    void placePuzzleScreen(kit::Sprite& screen) {
        auto palette = std::make_shared<kit::Sprite>();
        // The fixed layout comes first and the automatic one after it; in the other order the
        // fixed values would overwrite the automatic ones.
        item("PuzzleSession", "pallet").applyTo(*palette);
        screen.addChild(palette);
        follow(palette, "pallet");
        // Copied, because the automatic layout may write its own strip size into the record and
        // the loaded layout has to stay as it was.
        auto cell = std::make_shared<LayoutItem>(item("PuzzlePalette", "cell"));
        applyOnce(cell, "pallet_cells");
        add(*palette, "palette strip", std::make_shared<kit::Quad>(cell->width, cell->height));

        auto grid = std::make_shared<kit::Sprite>();
        // One unit per cell, so the sprite's scale is the size of a cell: the tall set's scaleX of
        // 64 makes the 16-cell side 1024 long.
        grid->addChild(std::make_shared<kit::Quad>(16, 10));
        item("PuzzleSession", "grid").applyTo(*grid);
        applyOnce(grid, "grid");
        placed.push_back({"grid", grid});
        screen.addChild(grid);

        auto menu = std::make_shared<kit::Sprite>();
        item("PuzzleSession", "menu").applyTo(*menu);
        screen.addChild(menu);
        const auto session = layouts->getLayout("PuzzleSession");
        // Only the mid set has this item. The backing is added before the target image and the
        // buttons, so it lies beneath them.
        if (const auto backing = session->item("iph4BG")) {
            auto picture = image("gameUI_background_iPhone4");
            backing->applyTo(*picture);
            add(*menu, "bar backing", picture);
            follow(picture, "menu_iph4BGImage");
        }
        // The layout moves and scales the holder, so the picture inside keeps its own position and
        // texture size.
        auto holder = std::make_shared<kit::Sprite>();
        item("PuzzleSession", "menu_top").applyTo(*holder);
        holder->addChild(image(session->item("iph4BG") ? "gameUI_topGold_trans" : "gameUI_top_iPhone5Gold"));
        add(*menu, "target image", holder);
        follow(holder, "menu_top");
        // The fixed and the automatic layouts name the hint button differently, "menu_hints"
        // against "menu_hint", hence a column for each.
        const struct {
            const char* texture;
            const char* fixed;
            const char* automatic;
        } buttons[] = {{"gameUI_homeUp", "menu_home", "menu_home"},
                       {"gameUI_restartUp", "menu_reset", "menu_reset"},
                       {"gameUI_hintUp", "menu_hints", "menu_hint"}};
        for (const auto& button : buttons) {
            auto picture = image(button.texture);
            item("PuzzleSession", button.fixed).applyTo(*picture);
            add(*menu, button.fixed, picture);
            follow(picture, button.automatic);
        }
        // The bar's pictures are placed in the menu's own coordinates, so this moves and scales
        // them together.
        follow(menu, "menu");
    }

    // The side of the title square, from the start-up atlas the root scene takes it from.
    static double titleSquareSide() {
        const auto atlas = kit::XmlDocument::parse(readText(assetsDir() / "embedded" / "preload.xml"));
        for (const kit::XmlElement& region : atlas.root().children("SubTexture")) {
            if (region.attributeText("name") == "titleSquare") return region.attributeNumber("width");
        }
        // The 0 returned after this collapses the square, but the test has already failed by then.
        ADD_FAILURE() << "no titleSquare in preload.xml";
        return 0;
    }

    // The title page, with the title square that the root scene puts on it.
    void placeTitlePage(kit::Sprite& page, double width, double height) {
        const double side = titleSquareSide();
        auto square = std::make_shared<kit::Quad>(side, side);
        // The fixed position, which the automatic layout may replace. For a side of 200 on a 640 x
        // 960 stage, x is 220 - 40 = 180 and y is 213.3 - 100 - 70 = 43.3. No pivot is set, so the
        // scale then grows the square rightwards and down from that corner.
        square->setPosition((width - side) / 2 - 40, height / 4.5 - side / 2 - 70);
        square->setScale(1.32);
        add(page, "title square", square);
        follow(square, "titleSquare");
        for (const char* name : {"classicButton", "premiumButton", "iButton", "debugButton"}) {
            // These two buttons are drawn with textures of other names; for the classic and
            // premium buttons the item and the texture share one name.
            auto button = image(std::string(name) == "iButton" ? "menu_grey_i"
                                : std::string(name) == "debugButton" ? "menu_grey_debug"
                                                                     : name);
            // The pivot at half the width lets x mean the button's middle. After the layout has
            // been applied, x alone is replaced by the middle of the stage.
            if (std::string(name) == "premiumButton") button->setPivotX(button->texture()->width() / 2);
            item("Title", name).applyTo(*button);
            if (std::string(name) == "premiumButton") button->setX(width / 2);
            add(page, name, button);
            follow(button, name);
        }
        auto icon = std::make_shared<kit::Sprite>();
        auto circle = image("completeCircleBG");
        // With the pivot in the circle's middle, the position the layout gives the icon is the
        // circle's centre, not its corner.
        circle->setPivotX(circle->texture()->width() / 2);
        circle->setPivotY(circle->texture()->height() / 2);
        icon->addChild(circle);
        item("Title", "percentageIcon").applyTo(*icon);
        add(page, "percentageIcon", icon);
        follow(icon, "percentageIcon");
    }

    // A stage page: nine places, each its slot, its thumbnail and a result icon, and the page indicator.
    void placeStagePage(kit::Sprite& page) {
        const LayoutItem& render = item("Table", "puzzleRender");
        const LayoutItem& score = item("Table", "puzzleScore");
        for (int k = 1; k <= 9; ++k) {
            const std::string name = "puzzle" + std::to_string(k);
            auto place = std::make_shared<kit::Sprite>();
            item("Table", name.c_str()).applyTo(*place);
            follow(place, name.c_str());
            auto slot = image("levelSelectEmpty");
            // The pivot goes to the middle first, so the quarter turn leaves the slot centred on
            // its place with width and height exchanged.
            slot->setPivotX(slot->texture()->width() / 2);
            slot->setPivotY(slot->texture()->height() / 2);
            slot->setRotation(-std::numbers::pi / 2);
            place->addChild(slot);
            follow(slot, "puzzleEmptyImage");
            // The quad is 2 narrower than the render box but turns about the box's middle. For a
            // box 100 wide it reaches from -50 to 48 around the pivot.
            auto thumbnail = std::make_shared<kit::Quad>(render.width - 2, render.height);
            thumbnail->setPivotX(render.width / 2);
            thumbnail->setPivotY(render.height / 2);
            // The layout gives degrees, counted on from a quarter turn back, while the display
            // object takes radians: 0 becomes -pi/2, and 90 becomes 0.
            thumbnail->setRotation((-90 + render.rotation) * std::numbers::pi / 180);
            thumbnail->setScale(0.75);
            thumbnail->setPosition(render.x, render.y);
            place->addChild(thumbnail);
            applyOnce(thumbnail, "puzzleRender");
            auto icon = image("iconDiaPerfect");
            // Centred by subtracting half its size, with no pivot: an icon 40 wide with a score x
            // of 0 starts at -20.
            icon->setPosition(score.x - icon->width() / 2, score.y - icon->height() / 2);
            place->addChild(icon);
            add(page, name, place);
        }
        // The title icon and the five classic stages, the arrow under the second.
        auto indicator = std::make_shared<kit::Sprite>();
        auto row = std::make_shared<kit::Sprite>();
        double centre = 52;
        for (const char* icon : {"menu_square", "menu_colour_A", "menu_colour_B", "menu_grey_C", "menu_grey_D",
                                 "menu_grey_E"}) {
            auto picture = image(icon);
            picture->setX(centre - picture->width() / 2);
            row->addChild(picture);
            centre += 52;
        }
        // Centres the row on 0. After six icons `centre` has gone from 52 to 364, so the row moves
        // to -182 and the icon centres lie at -130, -78, -26, 26, 78 and 130.
        row->setX(-centre / 2);
        indicator->addChild(row);
        auto arrow = image("menu_arrow");
        arrow->setPivotX(arrow->texture()->width() / 2);
        arrow->setScale(0.5);
        // The second icon's centre is 104 into the row, so the arrow stands at -182 + 104 = -78.
        arrow->setPosition(row->x() + 52 * 2, 42);
        indicator->addChild(arrow);
        item("Table", "pageInd").applyTo(*indicator);
        add(page, "page indicator", indicator);
        follow(indicator, "pageIndicator");
    }

    // The three hint popups, each centred vertically on the stage and then placed by "hintBox".
    void placeHintPopups(kit::Sprite& screen, double height) {
        for (const char* name : {"HintPopupReset", "HintPopupSelectNewUL", "HintPopupSelectNextUL"}) {
            const LayoutItem& box = item(name, "box");
            auto popup = std::make_shared<kit::Sprite>();
            popup->addChild(std::make_shared<kit::Quad>(box.width, box.height));
            // Centring uses the height before scaling: a box 400 high on a 960 stage starts at
            // 280. The automatic layout may then move it.
            popup->setPosition(box.x, (height - box.height) / 2);
            popup->setScaleX(box.scaleX);
            popup->setScaleY(box.scaleY);
            // The popups lie on top of one another here, so they are checked against the screen's
            // edges only and appear in no group of neighbours.
            add(screen, name, popup);
            follow(popup, "hintBox");
        }
    }

    // The first match wins, so labels must be unique within a case. The bounds are measured in the
    // coordinates of `root`, which makes objects from different parents comparable.
    kit::Rectangle boxOf(const std::string& label, const kit::DisplayObject& root) const {
        for (const Placed& p : placed) {
            if (p.label == label) return p.object->getBounds(&root);
        }
        ADD_FAILURE() << "nothing placed as " << label;
        return {};
    }

    static inline std::shared_ptr<VandrelAssetManager> textures;
    // Must be set before a place function runs, since item() reads the layouts through it.
    std::shared_ptr<VandrelAssetManager> layouts;
    std::vector<Placed> placed;
};

// Boxes overlap only if they share more than the tolerance on both axes. With 2.5, spans 0 to 100
// and 98 to 200 share 2 and count as apart, while a second span starting at 97 shares 3 and counts
// as overlapping on that axis.
bool overlaps(const kit::Rectangle& a, const kit::Rectangle& b, double tolerance) {
    return a.x + tolerance < b.right() && b.x + tolerance < a.right() && a.y + tolerance < b.bottom() &&
           b.y + tolerance < a.bottom();
}

TEST_F(ShippedScreens, everyPlacedPictureLiesOnTheScreenAndClearOfItsNeighbours) {
    // One stage to measure: a set, a size, and whether the automatic layout is applied over the
    // fixed one.
    struct Case {
        const char* label;
        unsigned set;
        double width, height;
        bool isAutomatic;
        // What may leave the screen here, and why.
        std::map<std::string, const char*> outside;
    };
    // The reasons are printed when an exception no longer applies, so the failure tells what the
    // entry was for.
    const char* deepStrip = "the strip is as deep as its shading art; the screen's edge shows the first 110";
    const char* backing = "the bar's backing runs on past the bottom and the right edge";
    const std::vector<Case> cases = {
        {"mid fixed", MID, 640, 960, false, {{"palette strip", deepStrip}, {"bar backing", backing}}},
        {"mid", MID, 640, 960, true, {{"palette strip", deepStrip}, {"bar backing", backing}}},
        {"mid 768 x 1024", MID, 768, 1024, true, {{"palette strip", deepStrip}, {"bar backing", backing}}},
        // Alone, the tall set's bar at scale 1.2 puts the 110-unit target image 16 past the bottom edge and the
        // 114-deep strip 2 past it; the automatic layout fits both.
        {"tall fixed", TALL, 640, 1136, false,
         {{"target image", "the automatic layout fits it"},
          {"palette strip", "the automatic layout fits it"},
          {"menu_home", "its picture's clear edge runs 1.6 past; what shows ends at 639"}}},
        {"tall", TALL, 640, 1136, true, {}},
        {"tall 733 x 1304", TALL, 733, 1304, true, {}},
        {"tall 600 x 980", TALL, 600, 980, true, {}},
    };
    // Pictures that must not overlap one another. The bar stands 1 (mid) or 2 (tall) units over the grid's edge,
    // under the pictures' soft edges; more would cover a row of cells.
    const std::vector<std::vector<std::string>> apart = {
        {"grid", "palette strip", "target image", "menu_home", "menu_reset", "menu_hints"},
        {"title square", "classicButton", "premiumButton", "percentageIcon"},
        {"iButton", "classicButton", "premiumButton", "percentageIcon"},
        {"puzzle1", "puzzle2", "puzzle3", "puzzle4", "puzzle5", "puzzle6", "puzzle7", "puzzle8", "puzzle9",
         "page indicator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        layouts = loadSet(c.set);
        // An automatic case may have come before, so the set's name is cleared first; a fixed case
        // then runs without it, and useAutomaticLayout() sets it again for the others.
        Constants::autoSize = std::nullopt;
        if (c.isAutomatic) useAutomaticLayout(c.set, c.width, c.height);
        // Labels recur in every case, and boxOf() takes the first match, so old entries would be
        // measured instead of new ones.
        placed.clear();
        // Each screen on its own layer of one stage.
        auto stage = std::make_shared<kit::Sprite>();
        std::vector<std::shared_ptr<kit::Sprite>> screens;
        // addChild returns the child under its base type, hence the cast back to the sprite just
        // made. The four layers cover one another, which does no harm because the groups compare
        // only pictures of the same screen.
        for (int i = 0; i < 4; ++i) screens.push_back(std::static_pointer_cast<kit::Sprite>(
                                        stage->addChild(std::make_shared<kit::Sprite>())));
        placePuzzleScreen(*screens[0]);
        placeStagePage(*screens[1]);
        placeTitlePage(*screens[2], c.width, c.height);
        placeHintPopups(*screens[3], c.height);

        for (const Placed& p : placed) {
            const kit::Rectangle box = p.object->getBounds(stage.get());
            // Half a unit of slack on each side absorbs rounding and still catches a real
            // overhang.
            const bool inside = box.x > -0.5 && box.y > -0.5 && box.right() < c.width + 0.5 &&
                                box.bottom() < c.height + 0.5;
            // An exception has to be true: the listed picture must really leave the screen, so a
            // stale entry fails. The tall home button, 1.6 past the edge, exceeds the slack of 0.5
            // and counts as outside.
            if (c.outside.count(p.label)) {
                EXPECT_FALSE(inside) << p.label << " is no longer an exception: " << c.outside.at(p.label);
            } else {
                EXPECT_TRUE(inside) << p.label << " at " << box.x << ", " << box.y << " to " << box.right() << ", "
                                    << box.bottom();
            }
        }
        // The backing is the bar's floor: it spans the puzzle screen's whole width (a block 640 wide, scaled
        // and centred on squatter screens), under the home button too.
        if (c.set == MID) {
            // The automatic layout fits the 640 x 960 design by the smaller ratio. For 768 x 1024
            // that is min(1.2, 1.067) = 1.067, so the bar must reach from about 42.7 to 725.3,
            // half a unit of slack aside.
            const double k = c.isAutomatic ? std::min(c.width / 640, c.height / 960) : 1;
            const kit::Rectangle bar = boxOf("bar backing", *stage);
            EXPECT_LE(bar.x, c.width / 2 - 320 * k + 0.5);
            EXPECT_GE(bar.right(), c.width / 2 + 320 * k - 0.5) << "the right end of the bar shows the table";
            EXPECT_GE(bar.right(), boxOf("menu_home", *stage).right());
        }
        auto groups = apart;
        // The one pair that the two title page groups leave out; they keep these two apart from
        // the rest but not from each other.
        groups.push_back({"title square", "iButton"});
        for (const auto& group : groups) {
            for (std::size_t i = 0; i < group.size(); ++i) {
                // Starting after i compares a pair once and never a picture with itself; the stage
                // page's ten entries give 45 pairs.
                for (std::size_t j = i + 1; j < group.size(); ++j) {
                    // The tolerance of 2.5 lets the bar's 1 or 2 units over the grid pass, while 3
                    // would fail.
                    EXPECT_FALSE(overlaps(boxOf(group[i], *stage), boxOf(group[j], *stage), 2.5))
                        << group[i] << " overlaps " << group[j];
                }
            }
        }
        // Dropped here so that a fixed case coming next, such as "tall fixed", is placed with no
        // automatic layout current.
        AutoSizer::instance().setCurrentLayout(nullptr);
    }
}

TEST_F(ShippedScreens, textFitsTheBoxesTheLayoutsGiveIt) {
    layouts = loadSet(MID);
    const auto tallLayouts = loadSet(TALL);
    // A text and the layout item whose box has to hold it; isBold must match the way the text is
    // drawn, because bold letters take more room.
    struct Text {
        const char* layout;
        const char* item;
        const char* text;
        bool isBold = false;
    };
    // The longest texts each box takes; the makers' names are configuration, this one stands for a long one.
    const Text texts[] = {
        {"Credits", "textArea", "Game Design and Code"},
        {"Credits", "textArea", "Kirsi Valtonen-Hale"},
        {"Credits", "textArea", "Resuming..."},
        {"PuzzleSession", "menu_target", "188", true},
        {"PuzzleSession", "menu_turns", "188", true},
        {"HintPopupReset", "text", "You must to reset the puzzle to use hints."},
        {"HintPopupReset", "text", "Enjoying PELK? Please rate it to let us know."},
        {"HintPopupSelectNewUL", "text", "You have not used any hints on this puzzle"},
        {"HintPopupSelectNewUL", "bankText", "You have unlimited Hint Credits"},
        {"HintPopupSelectNewUL", "newButtonText1", "Show\nnew hint"},
        {"HintPopupSelectNextUL", "text", "You have used 12 hints on this puzzle"},
        {"HintPopupSelectNextUL", "showButtonText", "Play\ncurrent\nhints"},
        {"Tutorial", "boxText", "Press to select this color", true},
        {"Tutorial", "boxText", "Fill this area to make everything one color", true},
        {"Tutorial", "boxText_ScoreOverride", "Aim to complete in the perfect number", true},
        {"DebugMenu", "Title", "Debug Menu"},
        {"DebugMenu", "EditTitle", "Edit Mode"},
    };
    // Both sets are measured, since the tall one replaces some of these layouts with its own
    // boxes.
    for (const auto& assets : {layouts, tallLayouts}) {
        for (const Text& t : texts) {
            const auto found = assets->getLayout(t.layout)->item(t.item);
            ASSERT_TRUE(found) << t.layout << " " << t.item;
            const bool isHeavy = std::string(t.layout) == "DebugMenu";
            // For text items the layout's scaleX is passed as the font size, not as a scale of the
            // field, so changing it in a layout file changes how much text fits.
            kit::TextField field(found->width, found->height, t.text, isHeavy ? Root::HEAVY_FONT : Root::uiFont,
                                 found->scaleX, 0, t.isBold);
            const kit::Rectangle bounds = field.textBounds();
            EXPECT_LE(bounds.width, found->width) << t.text;
            EXPECT_LE(bounds.height, found->height) << t.text;
        }
    }
    // The hint menus' two messages, as drawn, keep clear of the bulb above, of each other and of the black buttons
    // below (173 across, centred 315 down).
    for (const char* menu : {"HintPopupSelectNewUL", "HintPopupSelectNextUL"}) {
        SCOPED_TRACE(menu);
        // The mid set is enough here: the tall folder has neither menu, so the tall set carries
        // the same two layouts.
        const auto& items = layouts->getLayout(menu)->items;
        // textBounds() is relative to the field, so the box's position is added to bring it into
        // the popup's coordinates, where the bulb and the buttons are given too.
        const auto drawn = [&](const char* name, const char* text) {
            const LayoutItem& box = *items.at(name);
            kit::TextField field(box.width, box.height, text, Root::uiFont, box.scaleX);
            const kit::Rectangle bounds = field.textBounds();
            return kit::Rectangle{box.x + bounds.x, box.y + bounds.y, bounds.width, bounds.height};
        };
        const kit::Rectangle bank = drawn("bankText", "You have unlimited Hint Credits");
        const kit::Rectangle message = drawn("text", "You have not used any hints on this puzzle");
        EXPECT_GT(bank.y, items.at("bulb")->y + 50);
        EXPECT_GT(message.y, bank.bottom() + 10);
        // The button's position is its centre, so half its 173 is taken off to reach its top edge.
        // At 315 down, the message has to end above 315 - 86.5 - 10 = 218.5.
        EXPECT_LT(message.bottom(), items.at("newButton")->y - 173 / 2.0 - 10);
    }
    // The option labels grow to their text from 3 box sides in; the longest must still end on the screen.
    for (const auto& assets : {layouts, tallLayouts}) {
        const auto area = assets->getLayout("Credits")->item("textArea");
        const auto box = assets->getLayout("Credits")->item("checkBox");
        // The field is made 1000 wide so that it doesn't limit the label, and the text shows the
        // length it really needs.
        kit::TextField label(1000, 48, "Enable Music in Puzzles ", Root::uiFont, area->scaleX);
        const double columnLeft = (640 - area->width) / 2;
        // For an area 600 wide and a box scale of 1, the column starts at 20 and the label at 20 +
        // 144 = 164, so the text must be under 466 wide to end before 630.
        EXPECT_LT(columnLeft + 3 * 48 * box->scaleY + label.textBounds().width, 640 - 10);
    }
}

}  // namespace
}  // namespace pelk::test
