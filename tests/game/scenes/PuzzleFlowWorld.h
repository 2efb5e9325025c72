#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "game/controllers/PuzzleGridController.h"
#include "game/data/PuzzleData.h"
#include "game/embedded/EmbeddedFiles.h"
#include "game/model/GridModel.h"
#include "game/scenes/Game.h"
#include "game/view/PuzzleAreaView.h"
#include "game/view/PuzzleGridView.h"
#include "game/view/PuzzlePallettView.h"
#include "game/view/StagePage.h"
#include "game/view/ThumbnailCache.h"
#include "kit/display/Button.h"
#include "game/view/TitlePage.h"
#include "kit/display/Image.h"
#include "kit/render/Bitmap.h"
#include "kit/service/Analytics.h"
#include "kit/ui/ScrollContainer.h"

namespace menu_test {

// A stage point that touches the colour's slot of the palette: across the strip at the colour, along it where the
// strip is on the screen; none while no slot is there.
inline std::optional<kit::Point> paletteSlotOnScreen(const pelk::PuzzlePallettView& palette, kit::Stage& stage,
                                                     int colour) {
    const kit::Rectangle strip = palette.getBounds(&palette);
    for (double y = strip.y + 1; y < strip.bottom(); y += 4) {
        const kit::Point at = palette.localToGlobal({palette.getColourXCoord(colour), y});
        for (auto* hit = stage.hitTest(at); hit; hit = hit->parent()) {
            if (hit == &palette) return at;
        }
    }
    return std::nullopt;
}

// The whole game between the menu and its puzzles, over the shipped assets and layouts: the menu scene opens real
// puzzle scenes (theme atlases, the shared canvas, the fold-down), the progress store reads and writes its files
// through the phone platform, and the player plays by touches on the screen. A fresh program over the same
// storage folders is a new progress store and a new menu scene.
class PuzzleFlowWorld : public MenuWorld {
public:
    static constexpr double MAX_WAIT_SECONDS = 30;

    // The places' thumbnails are the real pictures only when asked for: drawing them takes a while.
    explicit PuzzleFlowWorld(bool isTall = false, bool hasPictures = false)
        : MenuWorld(isTall, false, shippedAssets() / "layouts") {
        pelk::ResManager::instance().addDirectories({shippedAssets() / "themeTextures_png"});
        pelk::Root::makeRenderCanvas();
        const auto bytes = pelk::embedded::file("Background.png");
        const auto bitmap = kit::Bitmap::decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_TRUE(bitmap);
        background = std::make_shared<kit::Image>(kit::Texture::fromBitmap(*bitmap));
        background->setWidth(WIDTH);
        background->setHeight(height);
        stage->addChildAt(background, 0);
        if (hasPictures) {
            kit::LogCapture quiet;
            renderThumbnails();
        } else {
            addPlainThumbnails();
        }
        readProgress();
    }

    // The progress store opens saving and reads the stored progress files, as the root scene has it do once the
    // assets are loaded.
    void readProgress() {
        pelk::GameState::instance().setLoadedPuzzles();
        for (int i = 0; i < 100; ++i) turn();
    }

    // The menu scene as the root scene makes it: background and music set before it is added.
    RecordingTable& start() {
        table = std::make_shared<RecordingTable>();
        table->opensPuzzles = true;
        table->setBackground(background);
        stage->addChild(table);
        turn();
        return *table;
    }

    // The program ends (the menu scene goes) and starts again over the same storage folders.
    RecordingTable& restart() {
        if (table) {
            table->removeFromParent();
            table->dispose();
            table.reset();
        }
        kit::Juggler::instance().purge();
        pelk::GameState::resetInstance();
        readProgress();
        return start();
    }

    void chooseClassic() {
        tap(*table->titlePage()->classicButton());
        advance(0.8);
    }
    // The stage's page is scrolled to and the puzzle's place tapped; plays until the puzzle has grown.
    pelk::Game& openFromPlace(const std::string& puzzle) {
        const auto stageData = pelk::PuzzleLister::instance().getStageForPuzzle(puzzle);
        auto page = std::dynamic_pointer_cast<pelk::StagePage>(table->pages()->getChildByName(stageData->name));
        EXPECT_TRUE(page) << stageData->name;
        const int index = table->pages()->getChildIndex(page.get());
        if (table->pages()->horizontalPageIndex() != index) {
            table->pages()->scrollToPageIndex(index, 0, 0);
            advance(0.1);
        }
        tap(*page->place(puzzle)->getChildByName(puzzle));
        playUntil([this] { return table->openPuzzle() && !table->isBusyAnimating(); });
        EXPECT_TRUE(table->openPuzzle()) << puzzle;
        return *table->openPuzzle();
    }

    template <typename Condition>
    bool playUntil(Condition isDone, double seconds = MAX_WAIT_SECONDS) {
        for (double done = 0; done < seconds; done += FRAME_SECONDS) {
            if (isDone()) return true;
            turn();
        }
        return isDone();
    }

    pelk::Game& scene() { return *table->openPuzzle(); }
    // A touch on the colour's slot of the palette, then on the cell (its column and row in the grid's own frame).
    void move(int column, int row, int colour) {
        auto& view = *scene().puzzleView();
        tap(paletteSlot(colour));
        turn();
        tap(view.gridView()->localToGlobal({column + 0.5, row + 0.5}));
        turn();
        // The fill spreads fold by fold before the next move.
        EXPECT_TRUE(playUntil([this] {
            const auto& model = table->openPuzzle() ? table->openPuzzle()->gridModel() : nullptr;
            return !model || !model->isTransitioning();
        }));
    }
    // A point on the screen that touches the colour's slot; the slots rise a moment after the puzzle shows.
    kit::Point paletteSlot(int colour) {
        std::optional<kit::Point> found;
        const auto& palette = *scene().puzzleView()->pallettView();
        EXPECT_TRUE(playUntil([&] { return (found = paletteSlotOnScreen(palette, *stage, colour)).has_value(); }, 3))
            << "colour " << colour << " is not on the screen";
        return found.value_or(kit::Point{});
    }
    // The puzzle's stored solution, move by move.
    void playSolution() {
        const auto puzzle = scene().gridModel()->puzzleData;
        ASSERT_TRUE(puzzle && puzzle->solution);
        for (const auto& turnData : puzzle->solution->turns) {
            move(static_cast<int>(turnData.x), static_cast<int>(turnData.y), static_cast<int>(turnData.colour));
        }
    }
    int moves() { return scene().gridController()->getTurns(); }
    // Plays the fold-down and the shrink or slide until the menu has the scene back; notes in wasShrunk whether
    // the puzzle view was scaled down on the way.
    bool playUntilMenu(bool* wasShrunk = nullptr) {
        return playUntil([this, wasShrunk] {
            const auto& open = table->openPuzzle();
            if (open && wasShrunk && open->puzzleView()->scaleX() < 1) *wasShrunk = true;
            return !open;
        });
    }

    static std::vector<std::string> analyticsLines() {
        std::vector<std::string> lines;
        std::ifstream in(kit::Analytics::logPath());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The analytics lines that name the puzzle's results, in order.
    static std::vector<std::string> resultEvents(const std::string& puzzle) {
        std::vector<std::string> events;
        for (const auto& line : analyticsLines()) {
            const std::string name = line.substr(0, line.find('\t'));
            for (const char* prefix : {pelk::Table::FIRST_COMPLETE_EVENT, pelk::Table::FIRST_PERFECT_EVENT}) {
                if (name == prefix + puzzle) events.push_back(name);
            }
        }
        return events;
    }

    std::shared_ptr<kit::Image> background;
};

}  // namespace menu_test
