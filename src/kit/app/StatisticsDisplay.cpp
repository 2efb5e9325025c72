/*
 * Shows one frame's draw calls and the mean frame time as two lines of text on a see-through black
 * backdrop. Frame times are summed until the refresh time has passed; then the text is rewritten
 * and the sums start again from zero.
 */
#include "kit/app/StatisticsDisplay.h"

#include <cstdio>

#include "kit/display/Quad.h"
#include "kit/text/TextField.h"

namespace kit {

namespace {
constexpr double WIDTH = 150;
constexpr double HEIGHT = 34;
constexpr double FONT_SIZE = 12;
}  // namespace

StatisticsDisplay::StatisticsDisplay()
    : _backdrop(std::make_shared<Quad>(WIDTH, HEIGHT, 0x000000)),
      _text(std::make_shared<TextField>(WIDTH - 8, HEIGHT - 4, "", "", FONT_SIZE, 0xFFFFFF)) {
    _backdrop->setAlpha(0.6);
    _text->setPosition(4, 2);
    _text->setHAlign(TextField::LEFT);
    addChild(_backdrop);
    addChild(_text);
    setTouchable(false);
}

void StatisticsDisplay::addFrame(int drawCalls, double frameSeconds) {
    _sinceRefresh += frameSeconds;
    ++_framesSinceRefresh;
    // The very first frame shows at once. After that, 30 frames of 0.017 s add up to 0.51 s and
    // show "17.0 ms", beside the draw calls of the 30th frame alone.
    if (_hasShown && _sinceRefresh < REFRESH_SECONDS) return;
    show(drawCalls, _sinceRefresh / _framesSinceRefresh);
    _sinceRefresh = 0;
    _framesSinceRefresh = 0;
}

const std::string& StatisticsDisplay::text() const { return _text->text(); }

void StatisticsDisplay::show(int drawCalls, double meanFrameSeconds) {
    char line[64];
    std::snprintf(line, sizeof line, "draw calls %d\nframe %.1f ms", drawCalls, meanFrameSeconds * 1000);
    _text->setText(line);
    _hasShown = true;
}

}  // namespace kit
