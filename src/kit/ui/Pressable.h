#pragma once

namespace kit {

// A control that a touch can press. A scroll panel that takes a touch over for a drag cancels the press of the
// controls under it, so that they neither act nor stay pressed.
class Pressable {
public:
    virtual ~Pressable() = default;
    virtual void cancelPress() = 0;
};

}  // namespace kit
