#pragma once

#include "kit/events/EventDispatcher.h"

namespace pelk {

// Asks the device whether another application is playing music. This target has no native side, so the answer
// is always the fallback and the music option alone decides. Static.
class SysAudio : public kit::EventDispatcher {
public:
    static bool isMusicPlaying() { return false; }
};

}  // namespace pelk
