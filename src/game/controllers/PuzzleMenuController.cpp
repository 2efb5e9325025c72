/*
 * Slides the developer panel in and out and relays its requests to whoever listens here. Open
 * state, opener and slide change together: opening records the opener and shows the panel before
 * it moves, while closing forgets the opener at once and hides the panel when the slide ends. A
 * grid controller that goes away can thereby close the panel it opened without touching one opened
 * by another.
 */
#include "game/controllers/PuzzleMenuController.h"

#include "game/events/PuzzleMenuVCEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "game/view/PuzzleMenuView.h"
#include "kit/anim/Juggler.h"
#include "kit/anim/Transitions.h"
#include "kit/anim/Tween.h"

namespace pelk {

namespace {

// What the panel asks for and the grid controllers carry out.
constexpr const char* FORWARDED[] = {
    PuzzleMenuVCEvent::GOTO_LEVEL_SELECT, PuzzleMenuVCEvent::RESET_PUZZLE,  PuzzleMenuVCEvent::SET_PUZZLE,
    PuzzleMenuVCEvent::TOGGLE_EDIT,       PuzzleMenuVCEvent::SET_COL_BLOCK, PuzzleMenuVCEvent::EMPTY_PUZZLE,
    PuzzleMenuVCEvent::SAVE_PUZZLE,       PuzzlePallettVCEvent::PRESS_PALLETT,
};

}  // namespace

void PuzzleMenuController::setMenuView(std::shared_ptr<PuzzleMenuView> view) {
    // The old panel's registrations go first, or its requests would still be forwarded after the
    // swap.
    if (_menuView) eventMap.removeAllMappedEvents();
    // Binding starts from a closed state, whatever the previous panel was doing; a null view stops
    // after this reset.
    _slide = {};
    isOpen = false;
    _caller = nullptr;
    _callerAlive = {};
    _menuView = std::move(view);
    if (!_menuView) return;
    _menuView->setY(CLOSED_Y);
    _menuView->setVisible(false);
    for (const char* type : FORWARDED) {
        eventMap.addMap(*_menuView, type, kit::listen(this, &PuzzleMenuController::onForward));
    }
    eventMap.addMap(*_menuView, PuzzleMenuView::CLOSE, kit::listen(this, &PuzzleMenuController::close));
    // A puzzle that was set before the panel existed is handed over now.
    if (_currentPuzzle) _menuView->setCurrentPuzzle(_currentPuzzle);
}

void PuzzleMenuController::setCurrentPuzzle(std::shared_ptr<PuzzleData> puzzle) {
    _currentPuzzle = std::move(puzzle);
    if (_menuView && _currentPuzzle) _menuView->setCurrentPuzzle(_currentPuzzle);
}

void PuzzleMenuController::open(const kit::Guarded* caller) {
    if (isOpen || !_menuView) return;
    isOpen = true;
    _caller = caller;
    // Without a caller the stored pointer is null, so caller() gives null and disconnectFrom never
    // matches.
    _callerAlive = caller ? caller->guard() : kit::Guard{};
    _menuView->setVisible(true);
    slideTo(0, false);
}

void PuzzleMenuController::close() {
    if (!isOpen) return;
    isOpen = false;
    _caller = nullptr;
    _callerAlive = {};
    // After dispose the state is still cleared, but there is no panel to slide.
    if (_menuView) slideTo(CLOSED_Y, true);
}

void PuzzleMenuController::toggle(const kit::Guarded* caller) {
    if (isOpen) {
        close();
    } else {
        open(caller);
    }
}

void PuzzleMenuController::disconnectFrom(const kit::Guarded* object) {
    // The opener is compared through its guard. An opener that died without calling this no longer
    // matches, and the panel then stays open until close or toggle.
    if (isOpen && object && caller() == object) close();
}

void PuzzleMenuController::dispose() {
    eventMap.removeAllMappedEvents();
    _slide = {};
    // The grid controllers still tell it of their end; with no panel it moves nothing.
    _menuView.reset();
}

void PuzzleMenuController::onForward(kit::Event& event) { dispatchEvent(event); }

void PuzzleMenuController::slideTo(double y, bool hideAtEnd) {
    // A slide that starts while the other runs takes over from where the panel is.
    auto tween = kit::Juggler::instance().tween(_menuView, SLIDE_SECONDS, {{"y", y}}, kit::Transitions::EASE_IN_OUT);
    // The end callback uses this controller, so the tween is tied to its guard.
    tween->setOwner(guard());
    if (hideAtEnd) {
        // Hidden at the end and not at the start, since the panel has to stay visible while it
        // slides away.
        tween->onComplete([this] {
            if (_menuView) _menuView->setVisible(false);
        });
    }
    // Replacing the handle lets go of the earlier slide. A close overtaken by an open must not run
    // its end step, which would hide the reopened panel.
    _slide = tween;
}

}  // namespace pelk
