/*
 * Checks the display tree: which events a child and its ancestors hear when it joins or leaves,
 * how containers order and release children, and how properties, angles and matrices behave. Most
 * tests build a small tree of sprites and quads, some under a stage, and then compare event logs,
 * child order or coordinates with values worked out by hand. Event tests attach a recorder after
 * building part of the tree, so earlier additions stay out of its log. Later tests follow points
 * through nested transforms, hit testing, clipping, viewport fitting and a tween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "kit/anim/Juggler.h"
#include "kit/display/Quad.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/util/Log.h"

namespace {

using kit::Event;
using kit::Listener;
using kit::Point;
using kit::Quad;
using kit::Sprite;
using kit::Stage;

constexpr double pi = std::numbers::pi;

// Records "name:type" for every event of the listened types.
struct Recorder {
    std::vector<std::string> lines;
    std::vector<Listener> keep;

    // The listeners capture this recorder's address, so it must stay where it is while the watched
    // objects can still send events. The name is copied because the caller's string may be a
    // temporary.
    void watch(kit::DisplayObject& object, const std::string& name) {
        for (const char* type : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
            auto listener = Listener::fromFunction([this, name](Event& e) {
                // When target and current target differ, the event started at a descendant and
                // climbed up to the watched object.
                lines.push_back(name + ":" + e.type() + (e.target() == e.currentTarget() ? "" : "(bubbled)"));
            });
            keep.push_back(listener);
            object.addEventListener(type, listener);
        }
    }
};

TEST(DisplayObject, addingToStageTellsTheChildAndEveryDescendantParentsFirst) {
    auto stage = std::make_shared<Stage>(640, 1136);
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Quad>(10, 10);
    parent->addChild(child);
    Recorder recorder;
    recorder.watch(*stage, "stage");
    recorder.watch(*parent, "parent");
    recorder.watch(*child, "child");

    // The two kinds of event travel differently: "added" goes to the parent and bubbles to the
    // stage, while "addedToStage" is sent to each object of the subtree and does not reach the
    // stage. The child logs no "added" because it joined its parent before the recorder watched
    // it.
    stage->addChild(parent);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"parent:added", "stage:added(bubbled)",
                                                        "parent:addedToStage", "child:addedToStage"}));
    EXPECT_EQ(child->stage(), stage.get());

    recorder.lines.clear();
    // Leaving mirrors joining, again with the parent before its child.
    parent->removeFromParent();
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"parent:removed", "stage:removed(bubbled)",
                                                        "parent:removedFromStage", "child:removedFromStage"}));
    EXPECT_EQ(child->stage(), nullptr);
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST(DisplayObject, addingOffStageSendsOnlyAdded) {
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Quad>(10, 10);
    Recorder recorder;
    recorder.watch(*child, "child");
    // The parent has no stage above it, so neither joining nor leaving produces a stage event.
    parent->addChild(child);
    parent->removeChild(child.get());
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"child:added", "child:removed"}));
}

TEST(DisplayObject, movingAChildBetweenParentsLeavesTheOldOneFirst) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    stage->addChild(a);
    stage->addChild(b);
    auto child = std::make_shared<Quad>(1, 1);
    a->addChild(child);
    Recorder recorder;
    recorder.watch(*child, "child");
    // Adding to a new parent first takes the child out of the old one. Both parents are on the
    // same stage, yet the child still hears a full leave and join, so handlers for the stage
    // events must cope with such a pair.
    b->addChild(child);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(child->parent(), b.get());
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"child:removed", "child:removedFromStage", "child:added",
                                                        "child:addedToStage"}));
}

TEST(DisplayObject, aHandlerMayRemoveTheObjectThatIsJoiningTheStage) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto parent = std::make_shared<Sprite>();
    auto first = std::make_shared<Quad>(1, 1);
    auto second = std::make_shared<Quad>(1, 1);
    parent->addChild(first);
    parent->addChild(second);
    int secondCalls = 0;
    // Empties the parent while the stage event is still being handed round, which changes the
    // child list in the middle of the walk. It runs from the first child, before the second has
    // been told.
    auto remover = Listener::fromFunction([&](Event&) { parent->removeChildren(); });
    first->addEventListener(Event::ADDED_TO_STAGE, remover);
    auto counter = Listener::fromFunction([&](Event&) { ++secondCalls; });
    second->addEventListener(Event::ADDED_TO_STAGE, counter);
    stage->addChild(parent);
    // Everyone in the subtree when it joined hears of it, even after a handler took them away.
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(parent->numChildren(), 0);
}

TEST(DisplayObject, removingARangeTellsEachChildOnceEvenWhenAHandlerTakesAnotherAndAddingReturnsTheChild) {
    auto parent = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<Quad>> q;
    std::vector<int> heard(6, 0);
    for (int i = 0; i < 6; ++i) {
        q.push_back(std::make_shared<Quad>(1, 1));
        // Names run from "a" to "f", so index 3 is "d" and index 1 is "b".
        q[i]->setName(std::string(1, static_cast<char>('a' + i)));
        EXPECT_EQ(parent->addChild(q[i]), q[i]);
        q[i]->addEventListener(Event::REMOVED, Listener::fromFunction([&heard, i](Event&) { ++heard[i]; }));
    }
    // "d" takes "b" with it when it goes.
    q[3]->addEventListener(Event::REMOVED, Listener::fromFunction([&](Event&) { parent->removeChild(q[1].get()); }));
    // Both ends of the range count: indices 1 to 4 take out "b", "c", "d" and "e", leaving "a" and
    // "f". The extra removal made by the handler of "d" must neither shift the range onto "f" nor
    // tell "b" twice.
    parent->removeChildren(1, 4, true);
    EXPECT_EQ(parent->numChildren(), 2);
    EXPECT_EQ(parent->getChildAt(0), q[0]);
    EXPECT_EQ(parent->getChildAt(1), q[5]);
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 1, 1, 1, 0}));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(q[i]->parent(), nullptr) << i;
}

TEST(DisplayObject, destroyingAContainerClearsItsChildrensParent) {
    auto child = std::make_shared<Quad>(1, 1);
    {
        // The inner scope destroys the container while the child lives on. A child that kept the
        // old pointer would be left with a dangling parent.
        auto parent = std::make_shared<Sprite>();
        parent->addChild(child);
        EXPECT_EQ(child->parent(), parent.get());
    }
    EXPECT_EQ(child->parent(), nullptr);
}

TEST(DisplayObject, aContainerRefusesToBecomeItsOwnDescendant) {
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    outer->addChild(inner);
    // A refused add returns null and leaves the parents as they were. With a cycle in the tree, a
    // walk up the parents would have no root to stop at.
    EXPECT_EQ(inner->addChild(outer), nullptr);
    EXPECT_EQ(outer->addChild(outer), nullptr);
    EXPECT_EQ(outer->parent(), nullptr);
}

TEST(DisplayObjectContainer, ordersChildren) {
    auto parent = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<Quad>> q;
    for (int i = 0; i < 4; ++i) {
        q.push_back(std::make_shared<Quad>(1, 1));
        q.back()->setName(std::string(1, char('a' + i)));
    }
    auto names = [&] {
        std::string s;
        for (const auto& c : parent->children()) s += c->name();
        return s;
    };
    parent->addChild(q[0]);
    parent->addChild(q[1]);
    // Index 0 puts the child in front of the others: "ab" becomes "cab".
    parent->addChildAt(q[2], 0);
    EXPECT_EQ(names(), "cab");
    parent->addChildAt(q[3], 1);
    EXPECT_EQ(names(), "cdab");
    // The index counts after the child has been taken out: "cdab" without "c" is "dab", and
    // position 3 is then its end, giving "dabc".
    parent->setChildIndex(q[2].get(), 3);
    EXPECT_EQ(names(), "dabc");
    // Swapping exchanges the two places and leaves the children between them alone: "dabc" becomes
    // "cabd".
    parent->swapChildren(q[3].get(), q[2].get());
    EXPECT_EQ(names(), "cabd");
    parent->sortChildren([](const auto& x, const auto& y) { return x->name() < y->name(); });
    EXPECT_EQ(names(), "abcd");
    EXPECT_EQ(parent->getChildByName("c"), q[2]);
    EXPECT_EQ(parent->getChildIndex(q[3].get()), 3);
    // With four children, index 9 is out of range for adding and 7 for removing. Both calls answer
    // null and leave the order unchanged, rather than moving the index to the nearest valid one.
    EXPECT_EQ(parent->addChildAt(std::make_shared<Quad>(1, 1), 9), nullptr);
    EXPECT_EQ(parent->removeChildAt(7), nullptr);
    // Adding a child that is already here moves it to the end instead of listing it twice: "abcd"
    // becomes "bcda".
    parent->addChild(q[0]);
    EXPECT_EQ(names(), "bcda");
    // In "bcda" the indices 1 to 2 hold "c" and "d", so "ba" remains.
    parent->removeChildren(1, 2);
    EXPECT_EQ(names(), "ba");
    EXPECT_TRUE(parent->contains(q[1].get()));
    EXPECT_FALSE(parent->contains(q[2].get()));
}

TEST(DisplayObject, namedPropertiesReadAndWriteTheObject) {
    auto quad = std::make_shared<Quad>(20, 10);
    struct Case {
        const char* name;
        double value;
    };
    // Every property passes through as a double, including the flag "visible", where 0 reads back
    // as 0 and means hidden.
    for (const Case& c : {Case{"x", 3}, Case{"y", -4}, Case{"scaleX", 2}, Case{"scaleY", 0.5}, Case{"rotation", 0.5},
                          Case{"alpha", 0.25}, Case{"pivotX", 5}, Case{"pivotY", 6}, Case{"skewX", 0.1},
                          Case{"skewY", 0.2}, Case{"visible", 0}}) {
        EXPECT_TRUE(quad->setProperty(c.name, c.value)) << c.name;
        EXPECT_NEAR(*quad->getProperty(c.name), c.value, 1e-12) << c.name;
    }
    EXPECT_FALSE(quad->visible());
    // An unknown name is reported by the return value: false when writing, an empty optional when
    // reading.
    EXPECT_FALSE(quad->setProperty("colour", 1));
    EXPECT_FALSE(quad->getProperty("colour").has_value());
    // Values above the range are clamped, so 3 is stored as 1.
    quad->setProperty("alpha", 3);
    EXPECT_EQ(quad->alpha(), 1);
}

TEST(DisplayObject, everyNameOfThePropertyTableReadsAndWrites) {
    const std::vector<std::string_view> expected{"x",      "y",      "scaleX", "scaleY", "rotation", "alpha",  "pivotX",
                                                 "pivotY", "width",  "height", "skewX",  "skewY",    "visible"};
    // Vectors compare element by element, so the order of the names is checked as well as their
    // presence.
    EXPECT_EQ(kit::DisplayObject::propertyNames(), expected);
    auto quad = std::make_shared<Quad>(20, 10);
    for (std::string_view name : kit::DisplayObject::propertyNames()) {
        SCOPED_TRACE(name);
        const auto value = quad->getProperty(name);
        ASSERT_TRUE(value.has_value());
        // Writing back the value just read must change nothing. For "width" that is 20 on a quad
        // 20 wide, which keeps its scale at 1.
        EXPECT_TRUE(quad->setProperty(name, *value));
        EXPECT_NEAR(*quad->getProperty(name), *value, 1e-12);
    }
}

TEST(DisplayObject, blendModeNamesRoundTripAndAnUnknownNameIsLoggedAndRefused) {
    Quad quad(4, 4);
    EXPECT_EQ(quad.blendMode(), kit::BlendMode::AUTO);
    for (const char* name : {"auto", "none", "normal", "add", "screen", "multiply", "erase"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(quad.setBlendMode(name));
        EXPECT_EQ(kit::blendModeName(quad.blendMode()), name);
    }
    quad.setBlendMode(kit::BlendMode::ADD);
    kit::LogCapture log;
    // Names must match exactly: a capital letter, a trailing space or an empty string is refused
    // like a misspelling.
    for (const char* name : {"Add", "nomral", "", "add "}) EXPECT_FALSE(quad.setBlendMode(name)) << name;
    EXPECT_EQ(quad.blendMode(), kit::BlendMode::ADD) << "a refused name keeps the mode";
    // Each refusal writes one line, so index 1 belongs to the second name tried.
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.lines()[1], "[DisplayObject] unknown blend mode \"nomral\" refused");
}

TEST(DisplayObject, anglesOfAnySizeNormaliseAtOnceAndNonNumbersBecomeZero) {
    constexpr double pi = std::numbers::pi;
    struct Case {
        double radians;
        double expected;
    };
    // Within a few turns the angle keeps its exact value; far out it only has to land in range at once.
    for (const Case& c : {Case{0.5, 0.5}, Case{pi, pi}, Case{-pi, -pi}, Case{5 * pi / 2, pi / 2},
                          Case{-7, -7 + 2 * pi}, Case{3 * pi + 0.25, -pi + 0.25}, Case{1e6, std::remainder(1e6, 2 * pi)},
                          Case{1e16, NAN}, Case{-1e16, NAN}, Case{-1e300, NAN}, Case{1.7976931348623157e308, NAN},
                          Case{-1.7976931348623157e308, NAN}, Case{NAN, 0}, Case{INFINITY, 0}, Case{-INFINITY, 0}}) {
        SCOPED_TRACE(c.radians);
        Quad quad(4, 4);
        quad.setRotation(c.radians);
        quad.setSkewX(c.radians);
        for (double angle : {quad.rotation(), quad.skewX()}) {
            EXPECT_GE(angle, -pi);
            EXPECT_LE(angle, pi);
            if (!std::isnan(c.expected)) {
                EXPECT_NEAR(angle, c.expected, 1e-9);
            }
        }
        // One angle that is not finite would spoil the sines and cosines in the matrix, and with
        // them each point sent through it.
        const kit::Matrix m = quad.transformationMatrix();
        EXPECT_TRUE(std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d));
    }
}

TEST(DisplayObject, settingWidthAndHeightScalesFromTheNaturalSize) {
    auto quad = std::make_shared<Quad>(20, 10);
    // The setters change the scale: 60 / 20 = 3 across and 5 / 10 = 0.5 down.
    quad->setProperty("width", 60);
    quad->setProperty("height", 5);
    EXPECT_DOUBLE_EQ(quad->scaleX(), 3);
    EXPECT_DOUBLE_EQ(quad->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(*quad->getProperty("width"), 60);
    auto empty = std::make_shared<Sprite>();
    // An empty sprite has no natural width to divide by, so the request leaves its scale at 1
    // instead of making it infinite.
    empty->setWidth(100);
    EXPECT_EQ(empty->scaleX(), 1);
}

TEST(DisplayObject, transformsPointsThroughRotatedAndScaledParents) {
    auto stage = std::make_shared<Stage>(640, 1136);
    auto outer = std::make_shared<Sprite>();
    outer->setPosition(100, 50);
    outer->setRotation(pi / 2);
    auto inner = std::make_shared<Sprite>();
    inner->setScale(2);
    inner->setPivotX(5);
    auto quad = std::make_shared<Quad>(10, 4);
    quad->setX(1);
    stage->addChild(outer);
    outer->addChild(inner);
    inner->addChild(quad);

    // (0, 0) in the quad: inner (1, 0) → scaled about the pivot 5: (-8, 0) → turned a quarter: (0, -8).
    const Point global = quad->localToGlobal({0, 0});
    EXPECT_NEAR(global.x, 100, 1e-9);
    EXPECT_NEAR(global.y, 42, 1e-9);
    const Point back = quad->globalToLocal(global);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);

    // The far corner (10, 4) becomes (11, 4) in the inner sprite, (12, 8) after pivot and scale,
    // (-8, 12) after the quarter turn and (92, 62) on the stage. Together with (100, 42) from the
    // near corner, this gives x from 92 to 100 and y from 42 to 62.
    const kit::Rectangle bounds = quad->getBounds(stage.get());
    EXPECT_NEAR(bounds.x, 92, 1e-9);
    EXPECT_NEAR(bounds.y, 42, 1e-9);
    EXPECT_NEAR(bounds.width, 8, 1e-9);
    EXPECT_NEAR(bounds.height, 20, 1e-9);
    // Into a sibling's space.
    auto sibling = std::make_shared<Sprite>();
    sibling->setPosition(90, 40);
    stage->addChild(sibling);
    // The stage is the common ancestor. Its box starts at (92, 42), and the sibling's origin (90,
    // 40) comes off that.
    const kit::Rectangle inSibling = quad->getBounds(sibling.get());
    EXPECT_NEAR(inSibling.x, 2, 1e-9);
    EXPECT_NEAR(inSibling.y, 2, 1e-9);
}

TEST(DisplayObject, setTransformationMatrixRoundTrips) {
    auto quad = std::make_shared<Quad>(1, 1);
    quad->setPosition(3, 4);
    quad->setRotation(0.7);
    quad->setScaleX(2);
    quad->setScaleY(3);
    const kit::Matrix m = quad->transformationMatrix();
    auto other = std::make_shared<Quad>(1, 1);
    // Position, rotation and scales must be recovered from the matrix entries alone. With no skew
    // and positive scales, they come back as they were set.
    other->setTransformationMatrix(m);
    EXPECT_NEAR(other->rotation(), 0.7, 1e-12);
    EXPECT_NEAR(other->scaleX(), 2, 1e-12);
    EXPECT_NEAR(other->scaleY(), 3, 1e-12);
    EXPECT_NEAR(other->x(), 3, 1e-12);
}

TEST(DisplayObject, hitTestFindsTheTopmostTouchableObjectThroughNestedTransforms) {
    auto stage = std::make_shared<Stage>(640, 1136);
    auto turned = std::make_shared<Sprite>();
    turned->setPosition(200, 200);
    turned->setRotation(pi / 4);
    turned->setScale(2);
    auto below = std::make_shared<Quad>(50, 50);
    auto above = std::make_shared<Quad>(20, 20);
    stage->addChild(turned);
    turned->addChild(below);
    turned->addChild(above);

    // Converting from local points avoids working out the turned positions by hand. The upper quad
    // covers 0 to 20 and the lower one 0 to 50, so (40, 40) lies in the lower one alone.
    const Point inAbove = above->localToGlobal({10, 10});
    const Point inBelowOnly = below->localToGlobal({40, 40});
    EXPECT_EQ(stage->hitTest(inAbove), above.get());
    EXPECT_EQ(stage->hitTest(inBelowOnly), below.get());
    // Outside every child, the stage answers; outside the stage nothing does.
    EXPECT_EQ(stage->hitTest({5, 5}), stage.get());
    EXPECT_EQ(stage->hitTest({-1, 5}), nullptr);

    // An untouchable or hidden object lets the touch through to whatever lies beneath it.
    above->setTouchable(false);
    EXPECT_EQ(stage->hitTest(inAbove), below.get());
    above->setTouchable(true);
    above->setVisible(false);
    EXPECT_EQ(stage->hitTest(inAbove), below.get());
    // Turning off touch on a container takes its children out too, although they are still
    // touchable themselves, so the stage answers.
    turned->setTouchable(false);
    EXPECT_EQ(stage->hitTest(inBelowOnly), stage.get());
}

TEST(Sprite, clipRectangleCutsBoundsAndTouches) {
    auto sprite = std::make_shared<Sprite>();
    auto quad = std::make_shared<Quad>(100, 100);
    sprite->addChild(quad);
    // The rectangle is in the sprite's own coordinates and spans 10 to 30 each way. The point (50,
    // 50) lies inside the quad but outside the clip, so it hits nothing.
    sprite->setClipRect(kit::Rectangle{10, 10, 20, 20});
    EXPECT_EQ(sprite->getBounds(sprite.get()), (kit::Rectangle{10, 10, 20, 20}));
    EXPECT_EQ(sprite->hitTest({15, 15}), quad.get());
    EXPECT_EQ(sprite->hitTest({50, 50}), nullptr);
}

TEST(Stage, fitsItsViewportWholeAndCentredAndMapsWindowPointsBack) {
    struct Case {
        double windowWidth, windowHeight;
        kit::Rectangle expected;
    };
    // The smaller of the two window ratios sets the scale, and the space left over is split
    // evenly. For 640 × 568 the ratios are 1 and 0.5, so the viewport is 320 × 568 and starts at
    // (640 - 320) / 2 = 160.
    for (const Case& c : {Case{320, 568, {0, 0, 320, 568}}, Case{640, 568, {160, 0, 320, 568}},
                          Case{320, 1136, {0, 284, 320, 568}}, Case{288, 180, {93.2957746479, 0, 101.4084507042, 180}}}) {
        const kit::Rectangle viewport = Stage::fitViewport(640, 1136, c.windowWidth, c.windowHeight);
        EXPECT_NEAR(viewport.x, c.expected.x, 1e-6);
        EXPECT_NEAR(viewport.y, c.expected.y, 1e-6);
        EXPECT_NEAR(viewport.width, c.expected.width, 1e-6);
        EXPECT_NEAR(viewport.height, c.expected.height, 1e-6);
    }
    Stage stage(640, 1136);
    stage.setViewport(Stage::fitViewport(640, 1136, 640, 568));
    // The window's centre maps to the stage's centre: (320 - 160) / 0.5 = 320 and 284 / 0.5 = 568.
    const Point p = stage.windowToStage({320, 284});
    EXPECT_NEAR(p.x, 320, 1e-9);
    EXPECT_NEAR(p.y, 568, 1e-9);
}

TEST(DisplayObject, aTweenDrivesPropertiesAndEndsWithItsTarget) {
    kit::Juggler juggler;
    auto quad = std::make_shared<Quad>(10, 10);
    juggler.tween(quad, 1.0, {{"x", 100}, {"alpha", 0}});
    juggler.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(quad->x(), 50);
    EXPECT_DOUBLE_EQ(quad->alpha(), 0.5);
    // The test gives up its own pointer half way. The next step reaches 1.1, past the one second
    // of the tween, which must then have left the juggler.
    quad.reset();
    juggler.advanceTime(0.6);
    EXPECT_EQ(juggler.size(), 0u);
}

}  // namespace
