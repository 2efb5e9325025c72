#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/events/EventDispatcher.h"

namespace pelk {

class MenuData;
class MLNode;
class MLTrigger;
class PuzzleData;

// A base for menus built from a menu record of the asset manager: finds the record, builds its node tree once
// and hands out the puzzle it names. Nothing derives from it yet; whoever makes one owns it and the tree it built.
class MenuBase : public kit::EventDispatcher {
public:
    // The menu record's name; none leaves the menu without a record or tree.
    std::optional<std::string> menu_file;
    std::optional<std::string> overrideTheme;
    bool allowsEditing = false;

    // The asset manager's record named menu_file, or null.
    std::shared_ptr<MenuData> getMenuData() const;
    // The record's node tree, built on the first call and then the same one; null without a record.
    std::shared_ptr<MLNode> getRootNode();
    // A hook for menus that react to their trigger nodes.
    virtual void onTriggerPress(MLTrigger& trigger);
    // The puzzle record the menu record names, or null; with a new theme, that record's theme is set to it.
    std::shared_ptr<PuzzleData> getPuzzle(const std::optional<std::string>& newTheme = std::nullopt) const;

private:
    std::shared_ptr<MLNode> _rootNode;
};

}  // namespace pelk
