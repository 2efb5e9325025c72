#pragma once

#include <memory>

#include "game/utils/EventMap.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/events/EventDispatcher.h"
#include "kit/util/Guard.h"

namespace pelk {

class PuzzleData;
class PuzzleMenuView;

// Opens and closes the developer panel and passes its requests on, as the same event objects dispatched on
// itself, to the grid controllers that listen to it. Made once by the puzzle scene in developer mode together with
// its panel, which the scene owns and this holds too; it remembers the object that opened the panel only by
// identity and guard, never keeping it alive. The slide is held in one handle, cancelled by dispose.
class PuzzleMenuController : public kit::EventDispatcher {
public:
    // Where the closed panel waits, below the screen, and how long it takes to slide up or away.
    static constexpr double CLOSED_Y = 1024;
    static constexpr double SLIDE_SECONDS = 0.2;

    // Keeps the panel, puts it below the screen hidden, and forwards its requests.
    void setMenuView(std::shared_ptr<PuzzleMenuView> view);
    // The grid controller tells it each puzzle it takes; the panel shows it.
    void setCurrentPuzzle(std::shared_ptr<PuzzleData> puzzle);

    // Slides the panel up and remembers the caller; open while open does nothing.
    void open(const kit::Guarded* caller = nullptr);
    // Slides the panel away and forgets the caller; close while closed does nothing.
    void close();
    void toggle(const kit::Guarded* caller = nullptr);
    // Closes the panel when `object` is the one that opened it: a grid controller that is replaced or disposed.
    void disconnectFrom(const kit::Guarded* object);
    void dispose();

    bool isOpen = false;

    const std::shared_ptr<PuzzleMenuView>& menuView() const { return _menuView; }
    const std::shared_ptr<PuzzleData>& currentPuzzle() const { return _currentPuzzle; }
    // The object that opened the panel while it still lives, else null.
    const kit::Guarded* caller() const { return _callerAlive.isAlive() ? _caller : nullptr; }

private:
    void onForward(kit::Event& event);
    void slideTo(double y, bool hideAtEnd);

    std::shared_ptr<PuzzleMenuView> _menuView;
    // A dead caller never matches, even when a new object now lives at its address.
    const kit::Guarded* _caller = nullptr;
    kit::Guard _callerAlive;
    std::shared_ptr<PuzzleData> _currentPuzzle;

    kit::TweenHandle _slide;

    EventMap eventMap;
};

}  // namespace pelk
