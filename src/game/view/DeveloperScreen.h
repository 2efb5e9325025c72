#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/LayoutItem.h"
#include "kit/ui/ListItem.h"

namespace kit {
class Button;
}

namespace pelk {

class LayoutData;
class PuzzleData;

// What the developer screens (the puzzle screen's panel and the title page's puzzle list) build alike: their
// desktop layouts, controls placed by items, and the list of every loaded puzzle. Stateless.
class DeveloperScreen {
public:
    DeveloperScreen() = delete;

    // The asset manager's layout, or null when it has none, with a log line naming the screen not built.
    static std::shared_ptr<LayoutData> layout(const std::string& name, std::string_view notBuilt);
    // A desktop-theme button with the label, of the item's size at its place.
    static std::shared_ptr<kit::Button> button(std::string_view label, const LayoutItem& item);
    // A control made at the item's size (width and height first, then the arguments) and put at its place.
    template <class Control, class... Arguments>
    static std::shared_ptr<Control> sized(const LayoutItem& item, Arguments&&... arguments) {
        auto control = std::make_shared<Control>(item.width, item.height, std::forward<Arguments>(arguments)...);
        control->setPosition(item.x, item.y);
        return control;
    }

    // Every loaded puzzle in name order, shown by name, each carrying its record.
    static std::vector<kit::ListItem> allPuzzleItems();
    // The record an item of allPuzzleItems carries; null for none.
    static std::shared_ptr<PuzzleData> puzzleOf(const kit::ListItem* item);
};

}  // namespace pelk
