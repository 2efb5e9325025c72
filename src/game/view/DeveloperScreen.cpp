/*
 * Turns layout items and the loaded puzzles into controls and list rows for the developer screens.
 * A row carries its puzzle record in an untyped slot, so allPuzzleItems, which fills the slot, and
 * puzzleOf, which reads it back, have to agree on the exact type stored there.
 */
#include "game/view/DeveloperScreen.h"

#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleListItem.h"
#include "game/data/PuzzleLister.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/display/Button.h"
#include "kit/ui/DesktopTheme.h"
#include "kit/util/Log.h"

namespace pelk {

std::shared_ptr<LayoutData> DeveloperScreen::layout(const std::string& name, std::string_view notBuilt) {
    auto found = Root::layout(name);
    if (!found) kit::Log::line("Developer layout missing: " + name + "; not built: " + std::string(notBuilt));
    return found;
}

std::shared_ptr<kit::Button> DeveloperScreen::button(std::string_view label, const LayoutItem& item) {
    auto made = kit::DesktopTheme::makeButton(label, item.width, item.height);
    made->setPosition(item.x, item.y);
    return made;
}

std::vector<kit::ListItem> DeveloperScreen::allPuzzleItems() {
    std::vector<kit::ListItem> items;
    for (auto& puzzle : PuzzleLister::listAllPuzzles()) items.push_back(kit::ListItem{puzzle.text, puzzle.data});
    return items;
}

std::shared_ptr<PuzzleData> DeveloperScreen::puzzleOf(const kit::ListItem* item) {
    if (!item) return nullptr;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a row
    // that holds anything but a shared_ptr<PuzzleData> counts as no puzzle.
    const auto* puzzle = std::any_cast<std::shared_ptr<PuzzleData>>(&item->data);
    return puzzle ? *puzzle : nullptr;
}

}  // namespace pelk
