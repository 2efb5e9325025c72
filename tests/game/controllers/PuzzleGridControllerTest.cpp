#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ControllerSupport.h"
#include "game/controllers/PuzzleGridController.h"
#include "game/controllers/PuzzleGridSessionController.h"
#include "game/controllers/PuzzleGridTransitionController.h"
#include "game/controllers/PuzzleMenuController.h"
#include "game/data/LayoutData.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/model/GridPuzzleModel.h"
#include "game/model/GridTransitionModel.h"
#include "game/view/PuzzleMenuView.h"
#include "kit/xml/XmlDocument.h"

namespace pelk::test {
namespace {

using BaseControllerTest = GridControllerTest;

TEST_F(BaseControllerTest, aViewIsBoundOnceAndAModelOnlyAfterIt) {
    PuzzleGridController base;
    auto gridModel = std::make_shared<GridPuzzleModel>();
    gridModel->initWithData(gradedPuzzle(threeSinglesGrid(), 3, 4));
    EXPECT_FALSE(base.setModel(gridModel));
    EXPECT_FALSE(base.gridModel());
    EXPECT_TRUE(base.setAreaView(view));
    EXPECT_FALSE(base.setAreaView(std::make_shared<PuzzleAreaView>()));
    EXPECT_EQ(base.areaView(), view);
    EXPECT_TRUE(base.setModel(gridModel));
    EXPECT_EQ(base.currentPuzzle(), gridModel->puzzleData);
    // Only a session controller counts moves.
    EXPECT_EQ(base.getTurns(), -1);
    base.dispose();
}

TEST_F(BaseControllerTest, editingOnceLeavesItsMarkThroughEveryLaterToggle) {
    PuzzleGridController base;
    base.setAreaView(view);
    base.setIsEditing(false);
    EXPECT_FALSE(base.everInEdit());
    base.setIsEditing(true);
    base.setIsEditing(false);
    EXPECT_FALSE(base.isEditing());
    EXPECT_TRUE(base.everInEdit());

    // The edit switch marks the controller even when it switches editing off.
    PuzzleGridController other;
    other.setAreaView(std::make_shared<PuzzleAreaView>());
    PuzzleMenuVCEvent off(PuzzleMenuVCEvent::TOGGLE_EDIT);
    off.toggle = false;
    other.areaView()->dispatchEvent(off);
    EXPECT_FALSE(other.isEditing());
    EXPECT_TRUE(other.everInEdit());
    base.dispose();
    other.dispose();
    other.areaView()->dispose();
}

// A grid controller bound as the scene binds it in developer mode: with the developer panel's controller, over a
// panel built from the shipped desktop layouts.
class MenuBindingTest : public GridControllerTest {
protected:
    void SetUp() override {
        GridControllerTest::SetUp();
        const auto folder = std::filesystem::path(PELK_SOURCE_DIR) / "assets" / "layouts" / "desktop_1080";
        for (const char* name : {"PuzzleMenu", "PuzzleSaveMenu"}) {
            auto document = kit::XmlDocument::parse(readText(folder / (std::string(name) + ".xml")));
            auto layout = std::make_shared<LayoutData>();
            ASSERT_TRUE(layout->initWithXML(document.root()));
            Root::assets->addLayout(name, layout);
        }
        panel = PuzzleMenuView::create();
        ASSERT_TRUE(panel);
        menu = std::make_shared<PuzzleMenuController>();
        menu->setMenuView(panel);
    }
    void TearDown() override {
        menu->dispose();
        panel->dispose();
        GridControllerTest::TearDown();
    }
    static std::string readText(const std::filesystem::path& path) {
        std::ifstream file(path);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Binds in the scene's order: view, menu controller, model, palette.
    template <class Controller>
    Controller& bindWithMenu(std::shared_ptr<GridModel> gridModel) {
        auto made = std::make_shared<Controller>();
        controller = made;
        made->setAreaView(view);
        EXPECT_TRUE(made->setMenuController(menu));
        made->setModel(std::move(gridModel));
        made->setPalletModel(palette);
        sceneEvents = std::make_unique<SceneEvents>();
        sceneEvents->watch(*made);
        return *made;
    }
    std::shared_ptr<GridPuzzleModel> attempt() {
        auto gridModel = std::make_shared<GridPuzzleModel>();
        gridModel->initWithData(gradedPuzzle(threeSinglesGrid(), 3, 4, "open"));
        return gridModel;
    }
    std::shared_ptr<GridTransitionModel> refold() {
        auto gridModel = std::make_shared<GridTransitionModel>();
        gridModel->initWithData(gradedPuzzle(threeSinglesGrid(), 3, 4, "open"));
        return gridModel;
    }
    // A request as the panel sends it, passed on by the menu controller.
    void request(const char* type, std::shared_ptr<PuzzleData> puzzle = nullptr, bool toggle = false) {
        PuzzleMenuVCEvent event(type);
        event.puzzle = std::move(puzzle);
        event.toggle = toggle;
        panel->dispatchEvent(event);
    }

    std::shared_ptr<PuzzleMenuView> panel;
    std::shared_ptr<PuzzleMenuController> menu;
};

TEST_F(MenuBindingTest, panelRequestsReachTheAttemptAndTheRefoldAsEachAnswersThem) {
    const auto chosen = gradedPuzzle(threeSinglesGrid(), 3, 4, "chosen");
    struct Case {
        const char* control;
        const char* request;
        std::shared_ptr<PuzzleData> puzzle;
        std::vector<std::string> attempt;
        std::vector<std::string> refold;
    };
    const Case cases[] = {
        {"Level Select", PuzzleMenuVCEvent::GOTO_LEVEL_SELECT, nullptr, {"onGotoLvlSel"}, {"onGotoLvlSel"}},
        {"a puzzle of the list", PuzzleMenuVCEvent::SET_PUZZLE, chosen, {"onTransPuzzle chosen"},
         {"onTransPuzzle chosen"}},
        {"New Empty Puzzle", PuzzleMenuVCEvent::EMPTY_PUZZLE, nullptr, {"onForcePuzzle empty"},
         {"onForcePuzzle empty"}},
        // Only an attempt restarts.
        {"Rest Puzzle", PuzzleMenuVCEvent::RESET_PUZZLE, nullptr, {"onTransPuzzle open"}, {}},
    };
    for (const bool isRefold : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.control) + (isRefold ? " during a refold" : ""));
            if (controller) controller->dispose();
            if (isRefold) {
                bindWithMenu<PuzzleGridTransitionController>(refold());
            } else {
                bindWithMenu<PuzzleGridSessionController>(attempt());
            }
            request(c.request, c.puzzle);
            EXPECT_EQ(sceneLines(), isRefold ? c.refold : c.attempt);
        }
    }
}

TEST_F(MenuBindingTest, panelPicksAndEditSwitchReachTheController) {
    auto& session = bindWithMenu<PuzzleGridSessionController>(attempt());
    pick(2);
    PuzzlePallettVCEvent zero(PuzzlePallettVCEvent::PRESS_PALLETT);
    zero.colour = 0;
    panel->dispatchEvent(zero);
    EXPECT_EQ(palette->currentColour, 0);
    pick(2);
    request(PuzzleMenuVCEvent::SET_COL_BLOCK);
    EXPECT_EQ(palette->currentColour, 0);
    request(PuzzleMenuVCEvent::TOGGLE_EDIT, nullptr, true);
    EXPECT_TRUE(session.isEditing());
    // The panel shows the bound puzzle.
    EXPECT_EQ(panel->currentPuzzle(), session.currentPuzzle());

    // During a refold a palette press reaches nobody.
    controller->dispose();
    bindWithMenu<PuzzleGridTransitionController>(refold());
    palette->pickupColour(2);
    panel->dispatchEvent(zero);
    EXPECT_EQ(palette->currentColour, 2);
}

TEST_F(MenuBindingTest, theDebugMenusPressTogglesThePanelWhichClosesWithTheControllerThatOpenedIt) {
    auto& first = bindWithMenu<PuzzleGridSessionController>(attempt());
    send(PuzzleAreaVCEvent::PRESS_MENU);
    EXPECT_TRUE(menu->isOpen);
    EXPECT_EQ(menu->caller(), &first);
    send(PuzzleAreaVCEvent::PRESS_MENU);
    EXPECT_FALSE(menu->isOpen);

    // Another controller that did not open it leaves it open when it goes.
    send(PuzzleAreaVCEvent::PRESS_MENU);
    PuzzleGridController bystander;
    bystander.setAreaView(std::make_shared<PuzzleAreaView>());
    bystander.setMenuController(menu);
    bystander.dispose();
    EXPECT_TRUE(menu->isOpen);
    bystander.areaView()->dispose();

    // The opener closes it when it is disposed, as the scene disposes it for the next attempt.
    first.dispose();
    EXPECT_FALSE(menu->isOpen);

    // Replaced by another menu controller, the old one closes its panel and is heard no more.
    auto& second = bindWithMenu<PuzzleGridSessionController>(attempt());
    send(PuzzleAreaVCEvent::PRESS_MENU);
    ASSERT_TRUE(menu->isOpen);
    auto other = std::make_shared<PuzzleMenuController>();
    second.setMenuController(other);
    EXPECT_FALSE(menu->isOpen);
    request(PuzzleMenuVCEvent::GOTO_LEVEL_SELECT);
    EXPECT_TRUE(sceneLines().empty());
}

}  // namespace
}  // namespace pelk::test
