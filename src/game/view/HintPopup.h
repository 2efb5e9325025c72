#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/data/LayoutItem.h"
#include "game/utils/EventMap.h"
#include "kit/display/Sprite.h"

namespace kit {
class Button;
class Image;
class Quad;
class TextField;
}  // namespace kit

namespace pelk {

class LayoutData;

// The frame the hint menus, the reset popup and the rating prompt share: a white box made from one fixed layout,
// centred vertically on the stage, with images, centred black texts and buttons placed by the layout's items.
// Each popup reports the player's choice as a HintEvent on itself and leaves the rest to the puzzle scene,
// which owns it.
class HintPopup : public kit::Sprite {
public:
    void dispose() override;

    const std::shared_ptr<kit::Quad>& box() const { return _box; }
    // The message at the item "text".
    const std::shared_ptr<kit::TextField>& text() const { return _text; }

protected:
    explicit HintPopup(const std::string& layoutName);

    // Null when the layout has no such item.
    std::shared_ptr<LayoutItem> item(const char* name) const;
    // Placed by the item when one is named.
    std::shared_ptr<kit::Image> addImage(const char* texture, const char* item = nullptr);
    // A text box of the item's size at its position, its scaleX the font size; the message also becomes text().
    std::shared_ptr<kit::TextField> addText(kit::DisplayObjectContainer& parent, const std::string& text,
                                            const char* item, std::uint32_t colour);
    void addMessage(const std::string& message) { _text = addText(*this, message, "text", 0x000000); }
    // Acts when a touch that began on it ends, wherever it ends.
    std::shared_ptr<kit::Button> addButton(const char* texture, const char* item, std::function<void()> onTriggered);
    // A square black button centred on its item, sized by it, holding a white text that scales with it.
    std::shared_ptr<kit::Button> addBlackButton(const char* item, const char* textItem, const std::string& label,
                                                std::function<void()> onTriggered);
    void dispatchHint(const char* type);

private:
    std::shared_ptr<LayoutData> _layout;
    std::shared_ptr<kit::Quad> _box;
    std::shared_ptr<kit::TextField> _text;
    EventMap eventMap;
};

}  // namespace pelk
