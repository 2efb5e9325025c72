#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/display/Sprite.h"

namespace kit {
class Quad;
class Texture;
}  // namespace kit

namespace pelk {

class LayoutData;

// One full-screen page of the menu scene's sideways panel. Its first child is an invisible backing of the "Table"
// item "bg", which the auto-sizer keeps at the stage's size for good, so that every page measures the whole
// layout after each resize and the panel lays the pages out a screen apart. Owned by the panel, or by the menu
// scene's page lists while it is out of the panel.
class MenuPage : public kit::Sprite {
public:
    static constexpr const char* BACKING_ITEM = "bg";
    static constexpr const char* BACKING_AUTO_ITEM = "tablePage";

    // Without a "Table" layout (or its "bg" item) the page starts at the layout size.
    explicit MenuPage(const LayoutData* tableLayout, std::string_view name = {});

    // A texture of the asset manager by name, or null: the menu draws nothing where a picture is missing.
    static std::shared_ptr<kit::Texture> texture(const std::string& name);

    const std::shared_ptr<kit::Quad>& backing() const { return _backing; }

private:
    std::shared_ptr<kit::Quad> _backing;
};

}  // namespace pelk
