#pragma once

#include <memory>

#include "kit/display/DisplayObjectContainer.h"
#include "kit/ui/Pressable.h"

namespace kit {

class Quad;
class TouchEvent;

// An on/off switch in the desktop look: a track with a thumb at its left (off) or right (on) end. A touch that
// began on it flips it when it ends; "change" follows every change of isSelected. Owned like any display object.
class ToggleSwitch : public DisplayObjectContainer, public Pressable {
public:
    static constexpr double DEFAULT_WIDTH = 50;
    static constexpr double DEFAULT_HEIGHT = 24;

    explicit ToggleSwitch(double width = DEFAULT_WIDTH, double height = DEFAULT_HEIGHT);
    ~ToggleSwitch() override;

    bool isSelected() const { return _isSelected; }
    void setSelected(bool selected);
    // Where the thumb sits, in the switch's space.
    double thumbX() const;

    void cancelPress() override;

private:
    void onTouch(TouchEvent& event);
    void refresh();

    double _trackWidth;
    double _trackHeight;
    std::shared_ptr<Quad> _track;
    std::shared_ptr<Quad> _thumb;
    bool _isSelected = false;
    int _touchId = -1;
};

}  // namespace kit
