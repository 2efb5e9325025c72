/*
 * Looks up a menu's record through Root::assets and takes the node tree and the puzzle from it,
 * giving null where a link is missing.
 */
#include "game/view/MenuBase.h"

#include "game/data/MenuData.h"
#include "game/data/PuzzleData.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/menuLayout/MLNode.h"

namespace pelk {

void MenuBase::onTriggerPress(MLTrigger& /*trigger*/) {}

std::shared_ptr<MenuData> MenuBase::getMenuData() const {
    if (!menu_file || !Root::assets) return nullptr;
    return Root::assets->getMenu(*menu_file);
}

std::shared_ptr<MLNode> MenuBase::getRootNode() {
    // A tree once kept outlasts a later change of menu_file, while a failed lookup is not
    // remembered, so the next call tries again.
    if (_rootNode) return _rootNode;
    const auto menu = getMenuData();
    if (!menu) return nullptr;
    _rootNode = menu->getRootNode();
    return _rootNode;
}

std::shared_ptr<PuzzleData> MenuBase::getPuzzle(const std::optional<std::string>& newTheme) const {
    const auto menu = getMenuData();
    if (!menu) return nullptr;
    auto puzzle = Root::puzzle(menu->puzzle);
    if (puzzle && newTheme) puzzle->setTheme(*newTheme);
    return puzzle;
}

}  // namespace pelk
