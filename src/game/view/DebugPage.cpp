#include "game/view/DebugPage.h"

#include <algorithm>
#include <cmath>

#include "game/data/Constants.h"
#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/DeveloperScreen.h"
#include "kit/display/Button.h"
#include "kit/display/Quad.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchEvent.h"
#include "kit/time/Timer.h"
#include "kit/ui/DesktopTheme.h"
#include "kit/ui/DragGesture.h"
#include "kit/ui/List.h"

namespace pelk {

namespace {

// The menu's page, whose size the dimming covers: 640 x 960 in the mid set, 640 x 1136 in the tall one.
constexpr const char* TABLE_LAYOUT = "Table";
constexpr const char* PAGE_ITEM = "bg";

}  // namespace

std::shared_ptr<DebugPage> DebugPage::create() {
    const auto layout = DeveloperScreen::layout(LAYOUT, "the developer puzzle list");
    return layout ? std::make_shared<DebugPage>(*layout) : nullptr;
}

DebugPage::DebugPage(const LayoutData& layout) {
    const auto table = Root::layout(TABLE_LAYOUT);
    const auto page = table ? table->item(PAGE_ITEM) : nullptr;
    _dim = std::make_shared<kit::Quad>(page ? page->width : Constants::layoutWidth,
                                       page ? page->height : Constants::layoutHeight, 0x000000);
    _dim->setAlpha(DIM_ALPHA);
    addChild(_dim);

    kit::DesktopTheme::apply();

    auto closeTexture = Root::texture(CLOSE_TEXTURE);
    _closeButton = std::make_shared<kit::Button>(std::move(closeTexture));
    // The layout is the desktop's, 784 wide with the close button over the list's top right corner: on a
    // narrower page the list narrows and the button moves left with it, so both end as far inside the right
    // edge as the list begins inside the left one.
    LayoutItem listItem = LayoutData::itemOrDefault(&layout, "levelList1");
    LayoutItem closeItem = LayoutData::itemOrDefault(&layout, "closeButton");
    const double right = std::max(listItem.x + listItem.width, closeItem.x + _closeButton->width());
    const double narrowing = std::max(0.0, right - (_dim->width() - listItem.x));
    listItem.width -= narrowing;
    closeItem.x -= narrowing;

    _levelList1 = DeveloperScreen::sized<kit::List>(listItem);
    addChild(_levelList1);
    refreshLevelList1();
    eventMap.addMap(*_levelList1, kit::TouchEvent::TOUCH, kit::listen(this, &DebugPage::onListTouch));

    addChild(_closeButton);
    closeItem.applyTo(*_closeButton);
    eventMap.addMap(*_closeButton, kit::Event::TRIGGERED, kit::listen(this, &DebugPage::onClose));

    resetTimer = std::make_shared<kit::Timer>(resetInt, 0);
    eventMap.addMap(*resetTimer, kit::Timer::TIMER, kit::listen(this, &DebugPage::resetLevelList1));
}

void DebugPage::onListTouch(kit::TouchEvent& event) {
    const kit::List* list = _levelList1.get();
    // A new touch replaces one whose end never came.
    if (auto began = event.getTouch(list, kit::Touch::BEGAN)) {
        _touchId = began->id();
        _touchStartY = began->getLocation(list).y;
        return;
    }
    std::shared_ptr<kit::Touch> ended;
    for (const auto& touch : event.getTouches(list, kit::Touch::ENDED)) {
        if (touch->id() == _touchId) ended = touch;
    }
    if (!ended) return;
    _touchId = -1;

    // Only a tap that ends on a name counts: a drag scrolls the list, and a tap beside the names leaves the
    // last choice selected, and neither may stand for a tap on that name.
    const double endY = ended->getLocation(list).y;
    const bool isDrag = std::abs(endY - _touchStartY) > kit::DragGesture::MINIMUM_DISTANCE;
    if (isDrag || _levelList1->itemIndexAt(endY) != _levelList1->selectedIndex()) return;
    auto puzzle = DeveloperScreen::puzzleOf(_levelList1->selectedItem());
    if (!puzzle) return;

    if (puzzle == _mDownPuzzleData) {
        const kit::Guard alive = guard();
        PuzzleMenuVCEvent choice(PuzzleMenuVCEvent::GOTO_LEVEL_SELECT);
        choice.puzzle = std::move(puzzle);
        dispatchEvent(choice);
        if (alive.isAlive()) removeFromParent();
        return;
    }
    _mDownPuzzleData = std::move(puzzle);
    resetTimer->reset();
    resetTimer->start();
}

void DebugPage::onClose() { removeFromParent(); }

void DebugPage::refreshLevelList1() { _levelList1->setItems(DeveloperScreen::allPuzzleItems()); }

void DebugPage::resetLevelList1(kit::Event& /*event*/) { _mDownPuzzleData.reset(); }

void DebugPage::dispose() {
    eventMap.removeAllMappedEvents();
    resetTimer->stop();
    kit::Sprite::dispose();
}

}  // namespace pelk
