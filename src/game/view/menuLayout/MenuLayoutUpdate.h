#pragma once

#include <memory>

namespace pelk {

class ThemeData;

// What an update carries down the menu-layout tree: the colour theme in force; made by whoever updates the tree.
class MenuLayoutUpdate {
public:
    MenuLayoutUpdate copy() const { return *this; }

    std::shared_ptr<ThemeData> theme;
};

}  // namespace pelk
