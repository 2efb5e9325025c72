#pragma once

#include <memory>

#include "kit/display/Sprite.h"

namespace kit {

class Quad;
class TextField;

// The debug figures drawn over everything: draw calls of the last frame and the mean frame time. Owned by the
// application, which feeds it once a frame; measured in window pixels.
class StatisticsDisplay : public Sprite {
public:
    // The shown text changes at most this often, so that it stays readable and its rendering costs little.
    static constexpr double REFRESH_SECONDS = 0.5;

    StatisticsDisplay();

    // One frame: its draw calls and the seconds since the frame before.
    void addFrame(int drawCalls, double frameSeconds);
    const std::string& text() const;

private:
    void show(int drawCalls, double meanFrameSeconds);

    std::shared_ptr<Quad> _backdrop;
    std::shared_ptr<TextField> _text;
    double _sinceRefresh = 0;
    int _framesSinceRefresh = 0;
    bool _hasShown = false;
};

}  // namespace kit
