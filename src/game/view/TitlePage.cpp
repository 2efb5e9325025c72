/*
 * Builds the title page in its constructor: the buttons and the percentage icon are made, placed
 * from the title layout, added as children and registered with the AutoSizer. The Classic and
 * Premium buttons also fade in through tweens whose handles the page keeps until dispose(). With a
 * null title layout, place() leaves the buttons where they are and no percentage icon is made.
 */
#include "game/view/TitlePage.h"

#include "game/data/Constants.h"
#include "game/data/LayoutData.h"
#include "game/model/GameState.h"
#include "game/view/AutoSizer.h"
#include "game/view/PercentageIcon.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Button.h"

namespace pelk {

namespace {

constexpr const char* PERCENTAGE_ITEM = "percentageIcon";

}  // namespace

TitlePage::TitlePage(const LayoutData* tableLayout, const LayoutData* title) : MenuPage(tableLayout) {
    _classicButton = makeButton("classicButton", "classicButtonOver");
    place(*_classicButton, title, "classicButton");
    fadeIn(_classicButton, _classicFade);
    addButton(_classicButton, "classicButton");

    _premiumButton = makeButton("premiumButton", "premiumButtonOver");
    _premiumButton->setPivotX(_premiumButton->width() / 2);
    place(*_premiumButton, title, "premiumButton");
    // Replaces the x from the layout and keeps its y. With the pivot in the middle this centres
    // the button: for a page width of 640 and an unscaled button 200 wide, the pivot is 100 and x
    // is 320, so it covers 220 to 420.
    _premiumButton->setX(width() / 2);
    fadeIn(_premiumButton, _premiumFade);
    addButton(_premiumButton, "premiumButton");

    _iButton = makeButton("menu_grey_i", nullptr);
    _iButton->setScaleWhenDown(1);
    place(*_iButton, title, "iButton");
    addButton(_iButton, "iButton");

    _debugButton = makeButton("menu_grey_debug", nullptr);
    _debugButton->setScaleWhenDown(1);
    place(*_debugButton, title, "debugButton");
    addButton(_debugButton, "debugButton");
    // The button is built in either mode, so debugButton() is never null after construction;
    // outside developer mode it is merely hidden and takes no touches.
    if (!Constants::developerMode) {
        _debugButton->setAlpha(0);
        _debugButton->setVisible(false);
        _debugButton->setTouchable(false);
    }

    if (auto item = title ? title->item(PERCENTAGE_ITEM) : nullptr) {
        _percentageIcon = std::make_shared<PercentageIcon>();
        item->applyTo(*_percentageIcon);
        // The icon must exist by now, since refreshPercentage() returns early without one.
        refreshPercentage();
        addChild(_percentageIcon);
        AutoSizer::instance().addElement(_percentageIcon, PERCENTAGE_ITEM);
    }
}

std::shared_ptr<kit::Button> TitlePage::makeButton(const char* up, const char* down) {
    // A null name means no pressed look; otherwise the one texture fills both of the button's
    // remaining texture slots.
    auto pressed = down ? texture(down) : nullptr;
    return std::make_shared<kit::Button>(texture(up), "", pressed, pressed);
}

void TitlePage::place(kit::Button& button, const LayoutData* title, const char* item) {
    if (auto placed = title ? title->item(item) : nullptr) placed->applyTo(button);
}

void TitlePage::addButton(const std::shared_ptr<kit::Button>& button, const char* autoItem) {
    addChild(button);
    AutoSizer::instance().addElement(button, autoItem);
}

void TitlePage::fadeIn(const std::shared_ptr<kit::Button>& button, kit::TweenHandle& fade) {
    button->setAlpha(0);
    fade = kit::Juggler::instance().tween(button, BUTTON_FADE_SECONDS, {{"alpha", 1}});
}

void TitlePage::refreshPercentage() {
    if (!_percentageIcon) return;
    GameState& state = GameState::instance();
    // Must come before the read below, which takes the stored result of this calculation.
    state.calcPercentComplete();
    _percentageIcon->setPercentage(state.percentageComplete);
}

void TitlePage::dispose() {
    // The fade handles are let go before the base class disposes the page whose buttons they
    // animate.
    _classicFade = {};
    _premiumFade = {};
    MenuPage::dispose();
}

}  // namespace pelk
