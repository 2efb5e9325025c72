#pragma once

#include <memory>

#include "game/utils/EventMap.h"
#include "kit/display/Sprite.h"

namespace kit {
class Button;
class List;
class Quad;
class Timer;
class TouchEvent;
}  // namespace kit

namespace pelk {

class LayoutData;
class PuzzleData;

// The developer puzzle list of the title page: every loaded puzzle by name over a dimmed menu; a double tap on a
// name sends "onGotoLevelSelect" with that puzzle on the page and takes the page off the screen. Made by the
// menu scene on the first press of the developer button and kept for the run, added again at each press; it owns
// its reset timer and listens through its EventMap.
class DebugPage : public kit::Sprite {
public:
    static constexpr const char* LAYOUT = "Debug";
    static constexpr const char* CLOSE_TEXTURE = "menu_grey_debug";
    static constexpr double DIM_ALPHA = 0.3;

    // Null when the asset manager lacks the "Debug" layout, with a log line saying the list is not built.
    static std::shared_ptr<DebugPage> create();
    // Builds from the "Debug" layout and the menu's "Table" page size; the list is filled at once.
    explicit DebugPage(const LayoutData& layout);

    // The list becomes every loaded puzzle, in name order.
    void refreshLevelList1();
    // The reset timer's tick: forgets the remembered puzzle.
    void resetLevelList1(kit::Event& event);
    void dispose() override;

    const std::shared_ptr<kit::List>& levelList1() const { return _levelList1; }
    const std::shared_ptr<PuzzleData>& mDownPuzzleData() const { return _mDownPuzzleData; }
    const std::shared_ptr<kit::Button>& closeButton() const { return _closeButton; }
    const std::shared_ptr<kit::Quad>& dimQuad() const { return _dim; }

    // The double-tap window in milliseconds: the period of the reset timer, which repeats without end.
    double resetInt = 500;
    std::shared_ptr<kit::Timer> resetTimer;

private:
    void onListTouch(kit::TouchEvent& event);
    void onClose();

    std::shared_ptr<kit::Quad> _dim;
    std::shared_ptr<kit::List> _levelList1;
    // The puzzle of the last tap, until the timer's next tick.
    std::shared_ptr<PuzzleData> _mDownPuzzleData;
    std::shared_ptr<kit::Button> _closeButton;
    // The touch on the list being followed and where it began, in the list's space.
    int _touchId = -1;
    double _touchStartY = 0;

    EventMap eventMap;
};

}  // namespace pelk
