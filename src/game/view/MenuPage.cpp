#include "game/view/MenuPage.h"

#include "game/data/Constants.h"
#include "game/data/LayoutData.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "kit/display/Quad.h"

namespace pelk {

MenuPage::MenuPage(const LayoutData* tableLayout, std::string_view name) {
    setName(name);
    const auto bg = tableLayout ? tableLayout->item(BACKING_ITEM) : nullptr;
    // A backing of no size could never be scaled to the stage.
    const bool hasSize = bg && bg->width > 0 && bg->height > 0;
    _backing = std::make_shared<kit::Quad>(hasSize ? bg->width : Constants::layoutWidth,
                                           hasSize ? bg->height : Constants::layoutHeight);
    // Measured, never drawn and never touched: a drag that begins on empty page falls through to the panel.
    _backing->setVisible(false);
    addChild(_backing);
    AutoSizer::instance().addElement(_backing, BACKING_AUTO_ITEM, true);
}

std::shared_ptr<kit::Texture> MenuPage::texture(const std::string& name) {
    return Root::texture(name);
}

}  // namespace pelk
