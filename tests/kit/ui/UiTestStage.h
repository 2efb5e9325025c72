#pragma once

#include <memory>

#include "kit/anim/Juggler.h"
#include "kit/display/Stage.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchProcessor.h"

namespace kittest {

// A stage with synthetic touches and a hand-driven animation clock, for the controls' tests.
class UiTestStage {
public:
    UiTestStage() { kit::Juggler::instance().purge(); }
    ~UiTestStage() { kit::Juggler::instance().purge(); }

    void tap(double x, double y) {
        touches.enqueue(1, kit::Touch::BEGAN, x, y);
        touches.advanceTime(0.05);
        touches.enqueue(1, kit::Touch::ENDED, x, y);
    }
    // A straight drag in equal steps, each taking `secondsPerStep` on the touch clock.
    void drag(double fromX, double fromY, double toX, double toY, int steps, double secondsPerStep) {
        touches.enqueue(1, kit::Touch::BEGAN, fromX, fromY);
        for (int i = 1; i <= steps; ++i) {
            touches.advanceTime(secondsPerStep);
            touches.enqueue(1, kit::Touch::MOVED, fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        }
        touches.advanceTime(secondsPerStep);
        touches.enqueue(1, kit::Touch::ENDED, toX, toY);
    }
    void advance(double seconds, double step = 0.05) {
        for (double done = 0; done < seconds - 1e-9; done += step) kit::Juggler::instance().advanceTime(step);
    }

    std::shared_ptr<kit::Stage> stage = std::make_shared<kit::Stage>(640, 960);
    kit::TouchProcessor touches{*stage};
};

}  // namespace kittest
