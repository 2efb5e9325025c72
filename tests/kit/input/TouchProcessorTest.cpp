/*
 * Feeds raw finger and mouse input to the touch processor and checks which objects hear of it. A
 * touch is hit tested on the stage when it begins, keeps that target until it ends, and its events
 * bubble up through the parents. The mouse acts as a single finger that can also hover. The button
 * tests build on the same fixture and follow a press through its states to the trigger, including
 * cancelled, disabled and self-removing cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "kit/display/Button.h"
#include "kit/display/Quad.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/input/TouchEvent.h"
#include "kit/input/TouchProcessor.h"
#include "kit/render/Texture.h"

namespace {

using kit::Event;
using kit::Listener;
using kit::Touch;
using kit::TouchEvent;

// Logs "name:phase" for each touch event an object hears, with the touch location in its own space.
struct TouchLog {
    std::vector<std::string> lines;
    std::vector<kit::Point> locations;
    std::vector<Listener> keep;

    void watch(kit::DisplayObject& object, const std::string& name) {
        // The object is captured by reference, so it must still exist when the listener runs.
        auto listener = Listener::fromFunction([this, name, &object](Event& e) {
            auto& event = static_cast<TouchEvent&>(e);
            auto touch = event.getTouch(&object);
            lines.push_back(name + ":" + (touch ? touch->phase() : std::string("none")));
            // An event may carry no touch for this object, for example when the mouse has just
            // left it. Such an event adds a line but no location, so the two lists can differ in
            // length.
            if (touch) locations.push_back(touch->getLocation(&object));
        });
        keep.push_back(listener);
        object.addEventListener(TouchEvent::TOUCH, listener);
    }
};

class TouchTest : public ::testing::Test {
protected:
    std::shared_ptr<kit::Stage> stage = std::make_shared<kit::Stage>(640, 1136);
    // Must stay declared below the stage: members are built in order of declaration, and this one
    // needs the finished stage.
    kit::TouchProcessor touches{*stage};
};

TEST_F(TouchTest, aTouchKeepsTheTargetItBeganOnAndBubblesThroughTurnedParents) {
    auto turned = std::make_shared<kit::Sprite>();
    turned->setPosition(300, 300);
    turned->setRotation(std::numbers::pi / 2);
    turned->setScale(2);
    auto quad = std::make_shared<kit::Quad>(50, 50);
    stage->addChild(turned);
    turned->addChild(quad);
    TouchLog log;
    log.watch(*quad, "quad");
    log.watch(*turned, "turned");

    // Quad (10, 20) lies at turned (20, 40), a quarter turn on: stage (300 - 40, 300 + 20).
    touches.enqueue(1, Touch::BEGAN, 260, 320);
    // The point is far outside the quad, but the target was fixed when the touch began, so the
    // same two objects hear the move and the end.
    touches.enqueue(1, Touch::MOVED, 600, 1000);
    touches.enqueue(1, Touch::ENDED, 600, 1000);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"quad:began", "turned:began", "quad:moved", "turned:moved",
                                                   "quad:ended", "turned:ended"}));
    EXPECT_NEAR(log.locations[0].x, 10, 1e-9);
    EXPECT_NEAR(log.locations[0].y, 20, 1e-9);
    EXPECT_EQ(touches.numCurrentTouches(), 0);
}

TEST_F(TouchTest, otherFingersAreListedAsStationary) {
    auto left = std::make_shared<kit::Quad>(100, 100);
    auto right = std::make_shared<kit::Quad>(100, 100);
    right->setX(200);
    stage->addChild(left);
    stage->addChild(right);
    std::vector<std::string> phases;
    auto listener = Listener::fromFunction([&](Event& e) {
        auto& event = static_cast<TouchEvent&>(e);
        std::string s;
        // Lists each touch of the event, not just those on this object, as its id and phase.
        for (const auto& t : event.touches()) s += std::to_string(t->id()) + t->phase() + " ";
        phases.push_back(s);
    });
    right->addEventListener(TouchEvent::TOUCH, listener);
    touches.enqueue(1, Touch::BEGAN, 10, 10);
    touches.enqueue(2, Touch::BEGAN, 210, 10);
    touches.enqueue(2, Touch::MOVED, 220, 10);
    // The first finger went down on the other quad, so its beginning is not logged here. It then
    // shows up as stationary next to the finger that acted.
    EXPECT_EQ(phases, (std::vector<std::string>{"1stationary 2began ", "1stationary 2moved "}));
    // A move of a finger that never went down is ignored.
    touches.enqueue(7, Touch::MOVED, 10, 10);
    EXPECT_EQ(touches.numCurrentTouches(), 2);
}

TEST_F(TouchTest, theMouseIsOneFingerThatHoversWhileNoButtonIsDown) {
    auto quad = std::make_shared<kit::Quad>(100, 100);
    stage->addChild(quad);
    TouchLog log;
    log.watch(*quad, "quad");
    touches.mouseMoved(10, 10);
    touches.mouseButton(true, 10, 10);
    touches.mouseMoved(20, 20);
    touches.mouseButton(false, 20, 20);
    touches.mouseMoved(30, 30);
    // Leaving the quad sends it one more event that holds no touch on it, logged as "none", so
    // that it can drop its hover look.
    touches.mouseMoved(500, 500);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"quad:hover", "quad:began", "quad:moved", "quad:ended", "quad:hover",
                                                   "quad:none"}));
}

TEST_F(TouchTest, anObjectDroppedDuringATouchIsNoLongerTold) {
    auto quad = std::make_shared<kit::Quad>(100, 100);
    stage->addChild(quad);
    int calls = 0;
    auto listener = Listener::fromFunction([&](Event&) { ++calls; });
    quad->addEventListener(TouchEvent::TOUCH, listener);
    touches.enqueue(1, Touch::BEGAN, 10, 10);
    // The finger is still down on the quad when it leaves the tree and the test drops its pointer.
    // The count stays at the one call from the beginning.
    quad->removeFromParent();
    quad.reset();
    touches.enqueue(1, Touch::ENDED, 10, 10);
    EXPECT_EQ(calls, 1);
}

TEST_F(TouchTest, quickTapsCountUp) {
    auto quad = std::make_shared<kit::Quad>(100, 100);
    stage->addChild(quad);
    int lastCount = 0;
    auto listener = Listener::fromFunction([&](Event& e) {
        if (auto t = static_cast<TouchEvent&>(e).getTouch(quad.get(), Touch::BEGAN)) lastCount = t->tapCount();
    });
    quad->addEventListener(TouchEvent::TOUCH, listener);
    touches.enqueue(1, Touch::BEGAN, 10, 10);
    touches.enqueue(1, Touch::ENDED, 10, 10);
    // Input carries no time of its own, so the gap between taps comes from this call. A second tap
    // 0.1 later and 2 units away counts as a double tap, while after a whole second the count
    // starts again at 1.
    touches.advanceTime(0.1);
    touches.enqueue(1, Touch::BEGAN, 12, 10);
    EXPECT_EQ(lastCount, 2);
    touches.enqueue(1, Touch::ENDED, 12, 10);
    touches.advanceTime(1);
    touches.enqueue(1, Touch::BEGAN, 12, 10);
    EXPECT_EQ(lastCount, 1);
}

class ButtonTest : public TouchTest {
protected:
    // Puts the 100 × 40 button at (100, 100), so it covers x 100 to 200 and y 100 to 140, and
    // (150, 120) is its centre. The members below are already built when this runs, so the counter
    // is ready to register.
    void SetUp() override {
        // No GL needed: a texture without a context only measures.
        button = std::make_shared<kit::Button>(kit::Texture::empty(100, 40));
        button->setPosition(100, 100);
        stage->addChild(button);
        button->addEventListener(Event::TRIGGERED, counter);
    }
    int triggered = 0;
    Listener counter = Listener::fromFunction([this](Event&) { ++triggered; });
    std::shared_ptr<kit::Button> button;
};

TEST_F(ButtonTest, triggersWhenATouchThatBeganOnItEndsWherever) {
    touches.enqueue(1, Touch::BEGAN, 150, 120);
    EXPECT_EQ(button->state(), kit::Button::STATE_DOWN);
    EXPECT_DOUBLE_EQ(button->contents().scaleX(), 0.9);
    touches.enqueue(1, Touch::MOVED, 600, 900);
    // Lifting the finger far outside still triggers, because the touch belongs to the object it
    // began on.
    touches.enqueue(1, Touch::ENDED, 600, 900);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(button->state(), kit::Button::STATE_UP);
}

TEST_F(ButtonTest, aTouchThatBeganElsewhereDoesNotTrigger) {
    touches.enqueue(1, Touch::BEGAN, 10, 10);
    touches.enqueue(1, Touch::MOVED, 150, 120);
    touches.enqueue(1, Touch::ENDED, 150, 120);
    EXPECT_EQ(triggered, 0);
    // Nor does a second finger lifted while the first holds the button.
    touches.enqueue(1, Touch::BEGAN, 150, 120);
    touches.enqueue(2, Touch::BEGAN, 160, 120);
    // The second finger also began on the button, but the press belongs to the first. It triggers
    // when that first finger lifts.
    touches.enqueue(2, Touch::ENDED, 160, 120);
    EXPECT_EQ(triggered, 0);
    touches.enqueue(1, Touch::ENDED, 150, 120);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonTest, aCancelledPressDoesNotTrigger) {
    touches.enqueue(1, Touch::BEGAN, 150, 120);
    // The finger stays down after the cancel, so its later end must find no press to complete.
    button->cancelPress();
    EXPECT_EQ(button->state(), kit::Button::STATE_UP);
    touches.enqueue(1, Touch::ENDED, 150, 120);
    EXPECT_EQ(triggered, 0);
}

TEST_F(ButtonTest, hoverShowsOverAndLeavingRestoresUp) {
    touches.mouseMoved(150, 120);
    EXPECT_EQ(button->state(), kit::Button::STATE_OVER);
    // The button learns that the mouse has left from an event without a touch on it.
    touches.mouseMoved(500, 500);
    EXPECT_EQ(button->state(), kit::Button::STATE_UP);
}

TEST_F(ButtonTest, aDisabledButtonIgnoresTouches) {
    button->setEnabled(false);
    // Being disabled also shows: the contents are drawn at half opacity.
    EXPECT_DOUBLE_EQ(button->contents().alpha(), 0.5);
    touches.enqueue(1, Touch::BEGAN, 150, 120);
    touches.enqueue(1, Touch::ENDED, 150, 120);
    EXPECT_EQ(triggered, 0);
}

TEST_F(ButtonTest, aHandlerMayDropTheButtonItTriggered) {
    // Removes the button while it is still sending its own event. It has to leave the parent
    // before the reset, since this pointer is the one used to reach it. The button's code must
    // then finish the touch without relying on either owner.
    auto dropper = Listener::fromFunction([this](Event&) {
        button->removeFromParent(true);
        button.reset();
    });
    button->addEventListener(Event::TRIGGERED, dropper);
    touches.enqueue(1, Touch::BEGAN, 150, 120);
    touches.enqueue(1, Touch::ENDED, 150, 120);
    EXPECT_EQ(button, nullptr);
    EXPECT_EQ(stage->numChildren(), 0);
}

}  // namespace
