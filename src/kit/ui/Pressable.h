#pragma once

namespace kit {

class DisplayObject;
class Touch;

// A control that a touch can press. A scroll panel that takes a touch over for a drag cancels the press of the
// controls under it, so that they neither act nor stay pressed.
class Pressable {
public:
    virtual ~Pressable() = default;
    virtual void cancelPress() = 0;

    // Cancels the presses of the pressable controls and buttons from the touch's target up to, not including,
    // the panel that takes the touch over.
    static void cancelPressesUnder(const Touch& touch, const DisplayObject* panel);
};

}  // namespace kit
