#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/controllers/PuzzleGridController.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/events/HintEvent.h"
#include "game/events/PuzzleAreaVCEvent.h"
#include "game/events/PuzzleGridCSEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/model/GridModel.h"
#include "game/model/GridTestSupport.h"
#include "game/model/PuzzlePallettModel.h"
#include "game/view/AreaViewSupport.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzlePallettView.h"
#include "kit/events/EventDispatcher.h"
#include "kit/text/TextField.h"

namespace pelk::test {

// A grid of colour 1 with the single cells 0, 2 and 4 in colours 2, 3 and 4: tapping each with colour 1 is a
// move without a fold, and the third such move wins.
inline std::string threeSinglesGrid() {
    std::string colours(160, '1');
    colours[0] = '2';
    colours[2] = '3';
    colours[4] = '4';
    return colours;
}
// A cell of the large colour-1 region far from the singles: a move there folds for seconds.
inline constexpr int SPREAD_X = 8;
inline constexpr int SPREAD_Y = 5;

inline std::shared_ptr<PuzzleData> gradedPuzzle(const std::string& colours, int gold, int silver,
                                                const std::string& name = "test", const std::string& theme = "theme1") {
    auto puzzle = makePuzzle(16, 10, colours, theme);
    puzzle->name = name;
    puzzle->gold = gold;
    puzzle->silver = silver;
    return puzzle;
}

// Every event a grid controller raises for the scene, as "type" plus what it carries: the puzzle's name, the
// solved colour or the hint stage.
class SceneEvents : public kit::Guarded {
public:
    void watch(kit::EventDispatcher& controller) {
        for (const char* type : {PuzzleGridCSEvent::FORCE_PUZZLE, PuzzleGridCSEvent::TRANS_PUZZLE,
                                 PuzzleGridCSEvent::COMPLETE_PUZZLE, PuzzleGridCSEvent::DONE_TRANSITION,
                                 PuzzleGridCSEvent::GOTO_LEVEL_SELECT, HintEvent::SHOW_HINT_SELECT}) {
            controller.addEventListener(type, kit::listen(this, &SceneEvents::onEvent));
        }
    }

    void onEvent(kit::Event& event) {
        std::string line = event.type();
        if (auto* scene = dynamic_cast<PuzzleGridCSEvent*>(&event)) {
            if (scene->puzzleData) line += " " + scene->puzzleData->name;
            if (event.type() == PuzzleGridCSEvent::COMPLETE_PUZZLE) line += " colour " + std::to_string(scene->colour);
            if (scene->point) line += " at a point";
            last = scene->puzzleData;
        } else if (auto* hint = dynamic_cast<HintEvent*>(&event)) {
            line += " " + std::to_string(hint->hintStage);
        }
        lines.push_back(line);
    }

    std::vector<std::string> lines;
    std::shared_ptr<PuzzleData> last;
};

inline constexpr const char* PALETTE_LAYOUT = R"(<LayoutData name="PuzzlePalette">
  <item name="cell" width="850" height="284"/></LayoutData>)";

// A grid controller bound to a fixture area view and a model as the puzzle scene binds them, with the scene's
// events recorded; view events are sent as the area view sends them.
class GridControllerTest : public AreaViewTest {
protected:
    void SetUp() override {
        AreaViewTest::SetUp();
        Root::assets->addLayout("PuzzlePalette", parseLayout(PALETTE_LAYOUT));
        PuzzleLister::instance().clear();
        makeView();
        palette = std::make_shared<PuzzlePallettModel>();
    }
    void TearDown() override {
        if (controller) controller->dispose();
        controller.reset();
        PuzzleLister::instance().clear();
        AreaViewTest::TearDown();
    }

    template <class Controller>
    Controller& bindTo(std::shared_ptr<GridModel> gridModel) {
        auto made = std::make_shared<Controller>();
        controller = made;
        made->setAreaView(view);
        made->setModel(std::move(gridModel));
        made->setPalletModel(palette);
        sceneEvents = std::make_unique<SceneEvents>();
        sceneEvents->watch(*made);
        return *made;
    }

    void send(const char* type, int x = 0, int y = 0) {
        PuzzleAreaVCEvent event(type);
        event.point = {static_cast<double>(x), static_cast<double>(y)};
        view->dispatchEvent(event);
    }
    // A tap with a colour picked first, as the player picks it on the palette.
    void tap(int x, int y, int colour) {
        pick(colour);
        send(PuzzleAreaVCEvent::TOUCH_DOWN, x, y);
    }
    void pick(int colour) {
        PuzzlePallettVCEvent event(PuzzlePallettVCEvent::PRESS_PALLETT);
        event.colour = colour;
        view->pallettView()->dispatchEvent(event);
    }
    // The clock advanced frame by frame, as the game advances it.
    static void advance(double seconds) { GridClockTest::advance(seconds); }
    const std::vector<std::string>& sceneLines() const { return sceneEvents->lines; }
    std::string targetText() const { return view->menuTarget()->text(); }
    std::string turnsText() const { return view->menuTurns()->text(); }
    pelk::Prize prizeShown() const { return view->currentTargetPrize(); }

    std::shared_ptr<PuzzlePallettModel> palette;
    std::shared_ptr<PuzzleGridController> controller;
    std::unique_ptr<SceneEvents> sceneEvents = std::make_unique<SceneEvents>();
};

}  // namespace pelk::test
