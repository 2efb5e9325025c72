/*
 * Keeps one Touch per finger and turns each input into touch events. Mouse input and cancelTouches
 * go through enqueue, which finds or creates the touch, updates its phase, position, target and
 * tap count, and then calls dispatch. The target is looked up only on a began or a hover, so moves
 * and the end go to the object the touch began on. Events share the Touch objects, so later input
 * shows through events that a handler has kept.
 */
#include "kit/input/TouchProcessor.h"

#include <algorithm>
#include <cmath>

#include "kit/display/Stage.h"
#include "kit/input/TouchEvent.h"

namespace kit {

std::shared_ptr<Touch> TouchProcessor::findTouch(int id) const {
    for (const auto& touch : _touches) {
        if (touch->id() == id) return touch;
    }
    return nullptr;
}

std::shared_ptr<DisplayObject> TouchProcessor::hitTest(double stageX, double stageY) const {
    DisplayObject* hit = _stage.hitTest({stageX, stageY});
    if (!hit) return nullptr;
    return hit->weak_from_this().lock();
}

void TouchProcessor::enqueue(int id, const std::string& phase, double stageX, double stageY) {
    std::shared_ptr<Touch> touch = findTouch(id);
    std::string newPhase = phase;
    std::shared_ptr<DisplayObject> previousTarget;

    // A repeated began becomes a move, so it neither changes the target nor counts as a tap. A
    // hovering touch is not down yet, so its began stays a began.
    if (newPhase == Touch::BEGAN && touch && touch->phase() != Touch::HOVER) newPhase = Touch::MOVED;
    if (!touch) {
        // A move or an end of a finger that never began is noise.
        if (newPhase != Touch::BEGAN && newPhase != Touch::HOVER) return;
        touch = std::make_shared<Touch>(id);
        // The position is set here and again below, so a new touch has equal previous and current
        // points and its first movement is zero, not a jump from (0, 0).
        touch->setPosition(stageX, stageY);
        _touches.push_back(touch);
    }
    for (const auto& other : _touches) {
        if (other != touch && (other->phase() == Touch::BEGAN || other->phase() == Touch::MOVED)) {
            other->setPhase(Touch::STATIONARY);
        }
    }
    // Taken before setTarget replaces it, and held as a shared pointer so that the object lasts
    // through the dispatch.
    if (DisplayObject* old = touch->target()) previousTarget = old->weak_from_this().lock();

    touch->setPhase(newPhase);
    touch->setPosition(stageX, stageY);
    touch->setTimestamp(_elapsed);
    if (newPhase == Touch::BEGAN || newPhase == Touch::HOVER) touch->setTarget(hitTest(stageX, stageY));
    if (newPhase == Touch::BEGAN) {
        // Each tap is compared with the one before it: taps at 1.0, 1.2 and 1.4 seconds on the
        // same spot count 1, 2 and 3. The negative start value means no tap has happened yet.
        const bool isRepeat = _lastTapTime >= 0 && _elapsed - _lastTapTime <= MULTI_TAP_SECONDS &&
                              std::hypot(stageX - _lastTapX, stageY - _lastTapY) <= MULTI_TAP_DISTANCE;
        _lastTapCount = isRepeat ? _lastTapCount + 1 : 1;
        _lastTapTime = _elapsed;
        _lastTapX = stageX;
        _lastTapY = stageY;
        touch->setTapCount(_lastTapCount);
    }

    // The object a hover or a press moved away from hears of it too.
    const bool canLeave = newPhase == Touch::HOVER || newPhase == Touch::BEGAN;
    dispatch(touch, canLeave ? previousTarget : nullptr);
    // Removed only after the dispatch, so that handlers still find the ended touch in the event.
    if (newPhase == Touch::ENDED) {
        _touches.erase(std::remove(_touches.begin(), _touches.end(), touch), _touches.end());
    }
}

void TouchProcessor::dispatch(const std::shared_ptr<Touch>& changed, const std::shared_ptr<DisplayObject>& previousTarget) {
    // One copy serves both events, so they list the same touches even if a handler of the first
    // feeds in more input.
    const std::vector<std::shared_ptr<Touch>> touches = _touches;
    if (DisplayObject* target = changed->target()) {
        // Keeps the target alive until dispatchEvent has returned, even if a handler drops the
        // last other reference to it.
        const auto keep = target->weak_from_this().lock();
        TouchEvent event(touches);
        target->dispatchEvent(event);
    }
    if (previousTarget && previousTarget.get() != changed->target()) {
        TouchEvent event(touches);
        previousTarget->dispatchEvent(event);
    }
}

void TouchProcessor::mouseMoved(double stageX, double stageY) {
    enqueue(MOUSE_ID, _isMouseDown ? Touch::MOVED : Touch::HOVER, stageX, stageY);
}

void TouchProcessor::mouseButton(bool isDown, double stageX, double stageY) {
    // A repeated state is ignored. cancelTouches clears the flag, so the button release that
    // follows it sends no second end.
    if (isDown == _isMouseDown) return;
    _isMouseDown = isDown;
    enqueue(MOUSE_ID, isDown ? Touch::BEGAN : Touch::ENDED, stageX, stageY);
}

void TouchProcessor::cancelTouches() {
    _isMouseDown = false;
    // enqueue erases each ended touch from _touches, so the loop needs its own copy.
    const auto touches = _touches;
    for (const auto& touch : touches) {
        if (touch->phase() != Touch::HOVER) enqueue(touch->id(), Touch::ENDED, touch->globalX(), touch->globalY());
    }
    // Hovering touches have no end to report and are dropped without an event.
    _touches.erase(std::remove_if(_touches.begin(), _touches.end(), [](const auto& t) { return t->phase() == Touch::HOVER; }),
                   _touches.end());
}

}  // namespace kit
