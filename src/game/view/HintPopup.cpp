/*
 * Builds a white box and gives the popups helpers that fill it from a named layout. The box is
 * added first, so pictures, texts and buttons added to the popup later are drawn over it. The
 * helpers look items up by name and carry on with default placement when the layout or the item is
 * absent. Button presses come in through the event map, and a subclass's callback can pass them on
 * with dispatchHint, which sends the event from the popup itself.
 */
#include "game/view/HintPopup.h"

#include "game/data/Constants.h"
#include "game/data/LayoutData.h"
#include "game/events/HintEvent.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/display/Button.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/text/TextField.h"

namespace pelk {

HintPopup::HintPopup(const std::string& layoutName) : _layout(Root::layout(layoutName)) {
    const auto frame = item("box");
    const double width = frame ? frame->width : 0;
    const double height = frame ? frame->height : 0;
    _box = std::make_shared<kit::Quad>(width, height, 0xFFFFFF);
    addChild(_box);
    // Centred on the stage's height; the box's own y is not used.
    setPosition(frame ? frame->x : 0, (Constants::layoutHeight - height) / 2);
    if (frame) {
        setScaleX(frame->scaleX);
        setScaleY(frame->scaleY);
    }
}

std::shared_ptr<LayoutItem> HintPopup::item(const char* name) const {
    return _layout ? _layout->item(name) : nullptr;
}

std::shared_ptr<kit::Image> HintPopup::addImage(const char* textureName, const char* itemName) {
    auto picture = std::make_shared<kit::Image>(Root::texture(textureName));
    if (const auto found = itemName ? item(itemName) : nullptr) found->applyTo(*picture);
    picture->setTouchable(false);
    addChild(picture);
    return picture;
}

std::shared_ptr<kit::TextField> HintPopup::addText(kit::DisplayObjectContainer& parent, const std::string& text,
                                                   const char* itemName, std::uint32_t colour) {
    // Starts with no size and a font size of 12; the item supplies the real box, so without one
    // the field stays at zero width and height.
    auto field = std::make_shared<kit::TextField>(0, 0, text, Root::uiFont, 12, colour);
    if (const auto found = item(itemName)) found->applyToText(*field);
    field->setHAlign(kit::TextField::CENTER);
    field->setTouchable(false);
    parent.addChild(field);
    return field;
}

std::shared_ptr<kit::Button> HintPopup::addButton(const char* textureName, const char* itemName,
                                                  std::function<void()> onTriggered) {
    auto button = std::make_shared<kit::Button>(Root::texture(textureName));
    if (const auto found = item(itemName)) found->applyTo(*button);
    addChild(button);
    // The callbacks may capture a bare this, so the popup's guard goes along with the listener,
    // and dispose unmaps it.
    eventMap.addMap(*button, kit::Event::TRIGGERED,
                    kit::Listener::fromFunction([call = std::move(onTriggered)](kit::Event&) { call(); }, guard()));
    return button;
}

std::shared_ptr<kit::Button> HintPopup::addBlackButton(const char* itemName, const char* textItem,
                                                       const std::string& label, std::function<void()> onTriggered) {
    auto button = addButton("buttonBlack", itemName, std::move(onTriggered));
    if (const auto& up = Root::texture("buttonBlack")) {
        // Moving the pivot to the middle makes the position set by the item the button's centre.
        // It is in texture units: a texture 100 wide gives 50 at whatever scale the item sets.
        button->setPivotX(up->width() / 2);
        button->setPivotY(up->height() / 2);
    }
    // The label goes inside the button's contents, so its item's position is relative to the
    // button and not to the popup.
    addText(button->contents(), label, textItem, 0xFFFFFF);
    return button;
}

void HintPopup::dispatchHint(const char* type) {
    HintEvent event(type);
    dispatchEvent(event);
}

void HintPopup::dispose() {
    eventMap.removeAllMappedEvents();
    kit::Sprite::dispose();
}

}  // namespace pelk
