#pragma once

#include <memory>
#include <vector>

#include "game/utils/EventMap.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/anim/Tween.h"
#include "kit/display/Sprite.h"

namespace kit {
class Image;
class TouchEvent;
}  // namespace kit

namespace pelk {

// The menu's row of page icons (the title page's, then one per stage of the group) with an arrow under the page in
// view. Owned by the menu scene, which makes a new one at every refresh of the stage pages; it owns its icons.
// Raises StagePageIndEvent "change" for an icon that can be chosen and "triggered" for a locked one.
class StagePageInd : public kit::Sprite {
public:
    // The distance between icon centres, in the row's own units.
    static constexpr double GAP = 52;
    static constexpr double ARROW_Y = 42;
    static constexpr double ARROW_SCALE = 0.5;
    static constexpr double DEFAULT_ANIMATE_SECONDS = 0.5;

    StagePageInd();

    // Adds an icon at the end of the row, centred on its place, and centres the row on the indicator's origin.
    void addPageIcon(const std::shared_ptr<kit::DisplayObject>& icon);
    // The same for an icon that cannot be chosen.
    void addPageIconDisabled(const std::shared_ptr<kit::DisplayObject>& icon);

    // The selection cut toward zero.
    int getSelected() const;
    // Icon k stands for page k + 1 of the menu; a fractional index puts the arrow between icons. A new index moves
    // the arrow, eased over animate seconds when above 0, else at once; the index already selected changes nothing.
    void setSelected(double index, double animate = DEFAULT_ANIMATE_SECONDS);

    const std::vector<std::shared_ptr<kit::DisplayObject>>& icons() const { return _icons; }
    const std::shared_ptr<kit::Image>& arrow() const { return _arrow; }

    void dispose() override;

private:
    void addIcon(const std::shared_ptr<kit::DisplayObject>& icon, const kit::Listener& onTouch);
    void placeArrow(double animateSeconds);
    int indexOf(const kit::EventDispatcher* icon) const;
    void onTouchIcon(kit::TouchEvent& event);
    void onTouchIconDisabled(kit::TouchEvent& event);

    std::shared_ptr<kit::Sprite> _container;
    std::vector<std::shared_ptr<kit::DisplayObject>> _icons;
    double _currentSelected = 0;
    std::shared_ptr<kit::Image> _arrow;
    double _currentX = GAP;
    double _gap = GAP;

    kit::TweenHandle _arrowTween;
    EventMap _eventMap;
};

}  // namespace pelk
