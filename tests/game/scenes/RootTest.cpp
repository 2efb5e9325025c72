#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/data/Constants.h"
#include "game/data/LayoutDataAuto.h"
#include "game/scenes/Root.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/RenderTexture.h"
#include "kit/text/TextFonts.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace {

using Names = std::vector<std::string>;

struct BuiltIn {
    const char* label;
    std::string_view text;
    const char* name;
    Names vars;
};

const BuiltIn BUILT_INS[] = {
    {"mid", pelk::Root::LayoutDataAutoMidXML, "LayoutDataAutoTall", {"TITLESCALE"}},
    {"tall", pelk::Root::LayoutDataAutoTallXML, "LayoutDataAutoTall", {"TITLESCALE", "PUZSCALE"}},
    {"table-only", pelk::Root::LayoutDataAutoTableOnlyXML, "LayoutDataAutoTall", {"TITLESCALE", "PUZSCALE"}},
    {"desktop", pelk::Root::LayoutDataAutoDesktopXML, "LayoutDataAutoDesktop", {"TITLESCALE", "PUZSCALE"}},
};

pelk::LayoutDataAuto parse(std::string_view text) {
    auto doc = kit::XmlDocument::parse(text);
    pelk::LayoutDataAuto layout;
    EXPECT_TRUE(layout.initWithXML(doc.root()));
    return layout;
}

TEST(Root, builtInLayoutsParseCleanlyAndEveryPropertyGivesANumber) {
    for (const auto& builtIn : BUILT_INS) {
        kit::LogCapture log;
        auto layout = parse(builtIn.text);
        EXPECT_TRUE(log.lines().empty()) << builtIn.label;
        EXPECT_EQ(layout.name, builtIn.name) << builtIn.label;
        Names vars;
        for (const auto& var : layout.vars()) vars.push_back(var.name);
        EXPECT_EQ(vars, builtIn.vars) << builtIn.label;
        for (const auto& [w, h] : {std::pair{100.0, 100.0}, {640.0, 960.0}, {640.0, 1136.0}, {1920.0, 1080.0}}) {
            layout.reequateVars(w, h);
            for (const auto& [itemName, item] : layout.items) {
                for (const auto& property : item.properties) {
                    const double v = property.evaluate(layout.getExpression(), layout.getValues(), w, h);
                    EXPECT_TRUE(std::isfinite(v)) << builtIn.label << " " << itemName << "." << property.property;
                }
            }
        }
    }
}

TEST(Root, builtInLayoutsHoldTheItemsTheScreensRegister) {
    auto names = [](std::string_view text) {
        Names result;
        for (const auto& entry : parse(text).items) result.push_back(entry.first);
        return result;
    };
    const Names puzzles = {"puzzle1", "puzzle2", "puzzle3", "puzzle4", "puzzle5",
                           "puzzle6", "puzzle7", "puzzle8", "puzzle9"};
    auto with = [](Names base, const Names& more) {
        base.insert(base.end(), more.begin(), more.end());
        std::sort(base.begin(), base.end());
        return base;
    };
    // Both phone layouts hold the puzzle screen, the tutorial's scale, the stage pages' slots, the credits column
    // and the title page; only tall ones reshape the top bar's insides.
    const Names phone = with({"qen_logo", "loading", "background", "tablePage", "tableScroller", "grid", "pallet",
                              "cornerLayout", "corner", "menu", "hintBox", "stickerScale", "puzzleRender",
                              "puzzleEmptyImage", "creditsTextArea",
                              "creditsIcons", "creditsCheck", "pallet_cells", "pageIndicator", "debugButton",
                              "titleSquare", "iButton", "classicButton", "premiumButton", "percentageIcon",
                              "percentageIconText"},
                             puzzles);
    EXPECT_EQ(names(pelk::Root::LayoutDataAutoMidXML), phone);
    EXPECT_EQ(names(pelk::Root::LayoutDataAutoTallXML),
              with(phone, {"menu_top", "menu_target_text", "menu_hint", "menu_reset", "menu_home"}));
    EXPECT_EQ(names(pelk::Root::LayoutDataAutoTableOnlyXML),
              with({"qen_logo", "loading", "puzzleRender", "cornerLayout", "corner"}, puzzles));
    EXPECT_EQ(names(pelk::Root::LayoutDataAutoDesktopXML),
              with({"iButton", "classicButton", "premiumButton", "percentageIcon", "loading", "puzzleRender",
                    "cornerLayout", "corner", "hintBox"},
                   puzzles));
}

TEST(Root, tallLayoutPlacesThePuzzleGridByRowAndColumn) {
    auto layout = parse(pelk::Root::LayoutDataAutoTallXML);
    layout.reequateVars(640, 1136);
    const auto& puzzle6 = layout.items.at("puzzle6").properties;
    ASSERT_EQ(puzzle6.size(), 4u);
    EXPECT_DOUBLE_EQ(puzzle6[0].evaluate(layout.getExpression(), layout.getValues(), 640, 1136), 480);
    EXPECT_DOUBLE_EQ(puzzle6[1].evaluate(layout.getExpression(), layout.getValues(), 640, 1136), 0.45 * 1136);
    EXPECT_DOUBLE_EQ(puzzle6[2].evaluate(layout.getExpression(), layout.getValues(), 640, 1136),
                     1136.0 / 2000 * 2.1 + 0.1);
}

}  // namespace

TEST(Root, registersBothEmbeddedFontsUnderTheirNames) {
    pelk::Root::registerFonts();
    pelk::Root::registerFonts();
    ASSERT_FALSE(pelk::Root::uiFont.empty());
    EXPECT_TRUE(kit::TextFonts::instance().isRegistered(pelk::Root::uiFont));
    EXPECT_TRUE(kit::TextFonts::instance().isRegistered(pelk::Root::HEAVY_FONT));
}

TEST(Root, renderCanvasIsMadeOnceAtTheLargerOf1024AndTheLayoutWidth) {
    if (!kit::HeadlessGl::makeCurrent()) GTEST_SKIP() << "no GL context";
    pelk::Root::renderCanvas.reset();
    const int layoutWidth = pelk::Constants::layoutWidth;
    pelk::Constants::layoutWidth = 1100;
    const auto canvas = pelk::Root::makeRenderCanvas();
    pelk::Constants::layoutWidth = 640;
    EXPECT_EQ(pelk::Root::makeRenderCanvas(), canvas);
    EXPECT_DOUBLE_EQ(canvas->width(), 1100);
    EXPECT_DOUBLE_EQ(canvas->height(), 1100);
    EXPECT_TRUE(canvas->isPersistent());

    pelk::Root::renderCanvas.reset();
    EXPECT_DOUBLE_EQ(pelk::Root::makeRenderCanvas()->width(), 1024);
    pelk::Root::renderCanvas.reset();
    pelk::Constants::layoutWidth = layoutWidth;
}
