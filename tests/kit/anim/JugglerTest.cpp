/*
 * Checks the juggler, which passes elapsed seconds to the objects it holds, and the delayed calls
 * and tweens that run on it. Time moves only through advanceTime(), so each test picks its own
 * steps and the results are exact. Objects that are added are held weakly, while the calls and
 * tweens the juggler makes itself keep running even when the caller drops the returned pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/anim/Juggler.h"
#include "kit/util/Log.h"

namespace {

// Records the time and number of its steps. The hook runs inside the juggler's own pass, so a test
// can add or remove objects in the middle of an advance.
class Counter : public kit::Animatable {
public:
    void advanceTime(double seconds) override {
        total += seconds;
        ++steps;
        if (onStep) onStep();
    }
    double total = 0;
    int steps = 0;
    std::function<void()> onStep;
};

// A property target that knows only the names already in its map. An unknown name is reported as
// absent or refused, and setting it never adds an entry.
class Props : public kit::PropertyTarget {
public:
    std::optional<double> getProperty(std::string_view name) const override {
        auto found = values.find(std::string(name));
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    bool setProperty(std::string_view name, double value) override {
        auto found = values.find(std::string(name));
        if (found == values.end()) return false;
        found->second = value;
        return true;
    }
    std::map<std::string, double> values{{"x", 0}, {"alpha", 1}};
};

TEST(Juggler, addedObjectsAreHeldWeaklyAndAdvancedInOrder) {
    kit::Juggler juggler;
    auto a = std::make_shared<Counter>();
    auto b = std::make_shared<Counter>();
    std::vector<char> order;
    a->onStep = [&] { order.push_back('a'); };
    b->onStep = [&] { order.push_back('b'); };
    juggler.add(a);
    juggler.add(b);
    // A second add of the same object is ignored: it keeps its first place and is stepped once.
    juggler.add(a);
    juggler.advanceTime(0.5);
    EXPECT_EQ(order, (std::vector<char>{'a', 'b'}));
    // Drops the last reference, so b disappears from the juggler without a call to remove().
    b.reset();
    juggler.advanceTime(0.5);
    EXPECT_EQ(a->total, 1.0);
    EXPECT_EQ(juggler.size(), 1u);
}

TEST(Juggler, objectAddedDuringAnAdvanceWaitsForTheNextAndRemovedOneIsSkipped) {
    kit::Juggler juggler;
    auto first = std::make_shared<Counter>();
    auto second = std::make_shared<Counter>();
    auto late = std::make_shared<Counter>();
    // The hook runs again on the second advance. Adding `late` once more changes nothing, which is
    // why it ends with a single step.
    first->onStep = [&] {
        juggler.remove(second.get());
        juggler.add(late);
    };
    juggler.add(first);
    juggler.add(second);
    juggler.advanceTime(0.1);
    EXPECT_EQ(second->steps, 0);
    EXPECT_EQ(late->steps, 0);
    juggler.advanceTime(0.1);
    EXPECT_EQ(late->steps, 1);
    EXPECT_FALSE(juggler.contains(second.get()));
}

TEST(Juggler, manyObjectsKeepTheirOrderAndAreFoundAcrossRemovalsDeathsAndReturns) {
    kit::Juggler juggler;
    std::vector<std::shared_ptr<Counter>> counters;
    std::vector<int> order;
    for (int i = 0; i < 300; ++i) {
        counters.push_back(std::make_shared<Counter>());
        counters.back()->onStep = [&order, i] { order.push_back(i); };
        juggler.add(counters.back());
    }
    // Gaps of three kinds, closed by the next advance: removed, destroyed, removed and added again at the end.
    for (int i = 0; i < 300; i += 3) juggler.remove(counters[i].get());
    // Some of these were removed already, such as 15. Of 300 objects, 100 are removed, 43 are
    // destroyed and 14 are both, leaving 171; object 0 returns at the end and makes 172.
    for (int i = 1; i < 300; i += 7) counters[i].reset();
    juggler.add(counters[0]);
    juggler.advanceTime(0.1);
    juggler.advanceTime(0.1);

    std::vector<int> expected;
    for (int i = 0; i < 300; ++i) {
        if (i % 3 != 0 && i % 7 != 1) expected.push_back(i);
    }
    expected.push_back(0);
    // The first pass on its own. The total of twice that length shows that the second pass, after
    // the gaps closed, stepped as many objects.
    std::vector<int> once(order.begin(), order.begin() + static_cast<long>(expected.size()));
    EXPECT_EQ(once, expected);
    EXPECT_EQ(order.size(), 2 * expected.size());
    EXPECT_EQ(juggler.size(), expected.size());
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        const bool held = i == 0 || (i % 3 != 0 && i % 7 != 1);
        if (counters[i]) {
            EXPECT_EQ(juggler.contains(counters[i].get()), held);
        }
    }
    // Removing after the gaps closed still finds the object where it moved to.
    juggler.remove(counters[299].get());
    juggler.advanceTime(0.1);
    // Two steps before it was removed and none after, while its neighbour 298 took all three.
    EXPECT_EQ(counters[299]->steps, 2);
    EXPECT_EQ(counters[298]->steps, 3);
}

TEST(Juggler, delayedCallFiresOnceAfterItsDelayAndCanBeCancelled) {
    kit::Juggler juggler;
    int fired = 0;
    auto call = juggler.delayCall([&] { ++fired; }, 0.3);
    // Adds 100 instead of 1, so a cancelled call that ran anyway would stand out in the count.
    auto cancelled = juggler.delayCall([&] { fired += 100; }, 0.3);
    cancelled->cancel();
    juggler.advanceTime(0.2);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(call->remainingTime(), 0.1, 1e-12);
    // Reaches 0.4 s, past the delay of 0.3, so the call fires here. The further second shows that
    // it does not fire again.
    juggler.advanceTime(0.2);
    juggler.advanceTime(1.0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(Juggler, delayedCallOfDestroyedOwnerNeverRuns) {
    kit::Juggler juggler;
    auto owner = std::make_unique<kit::Guarded>();
    bool fired = false;
    // The guard ties the call to its owner: once the owner is gone the call is dropped, so a
    // callback cannot touch a destroyed object.
    juggler.delayCall([&] { fired = true; }, 0.1, owner->guard());
    owner.reset();
    juggler.advanceTime(1.0);
    EXPECT_FALSE(fired);
}

TEST(Juggler, repeatingDelayedCallCarriesOverLongFrames) {
    kit::Juggler juggler;
    int fired = 0;
    auto call = juggler.delayCall([&] { ++fired; }, 0.25);
    // A count of 0 means that it repeats until cancelled. One step of 1.0 s holds four intervals
    // of 0.25, and all four fire within it.
    call->setRepeatCount(0);
    juggler.advanceTime(1.0);
    EXPECT_EQ(fired, 4);
    call->cancel();
    juggler.advanceTime(1.0);
    EXPECT_EQ(fired, 4);
}

TEST(Tween, animatesFromStartValuesWithEasingAndCallsBack) {
    kit::Juggler juggler;
    auto props = std::make_shared<Props>();
    std::vector<std::string> calls;
    auto tween = juggler.tween(props, 1.0, {{"x", 100}, {"missing", 5}}, kit::Transitions::EASE_IN);
    tween->setDelay(0.5).onStart([&] { calls.push_back("start"); }).onComplete([&] { calls.push_back("complete"); });

    juggler.advanceTime(0.5);
    // The first step uses up the delay exactly. The start callback waits for the step in which the
    // tween really begins to move.
    EXPECT_TRUE(calls.empty());
    juggler.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(props->values["x"], 25.0);  // easeIn at half time
    juggler.advanceTime(0.75);
    // 0.75 s is more than the half second left; the value stops at its end and does not overshoot.
    EXPECT_DOUBLE_EQ(props->values["x"], 100.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(Tween, aNameTheTargetLacksIsLoggedOnceAndTheOtherNamesStillRun) {
    kit::Juggler juggler;
    auto props = std::make_shared<Props>();
    kit::LogCapture log;
    juggler.tween(props, 1.0, {{"alhpa", 0}, {"x", 10}});
    juggler.advanceTime(0.5);
    juggler.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(props->values["x"], 10.0);
    EXPECT_EQ(props->values.count("alhpa"), 0u);
    // Two steps but one line, so the unknown name is refused once and not tried again on each
    // step.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[Tween] unknown property \"alhpa\" refused"});
}

TEST(Tween, aFirstStepOverTheWholeDurationEndsAtTheEndValuesUnlessTheStartCancelledIt) {
    kit::Juggler juggler;
    auto props = std::make_shared<Props>();
    int completed = 0;
    juggler.tween(props, 0.5, {{"x", 10}})->onComplete([&] { ++completed; });
    juggler.advanceTime(2.0);
    EXPECT_DOUBLE_EQ(props->values["x"], 10.0);
    EXPECT_EQ(completed, 1);

    auto cancelled = juggler.tween(props, 0.5, {{"x", 20}});
    // Cancelling inside the start callback must stop the same step from writing values. x stays at
    // the 10 of the first tween, and the completion count stays at 1.
    cancelled->onStart([&] { cancelled->cancel(); }).onComplete([&] { ++completed; });
    juggler.advanceTime(2.0);
    EXPECT_DOUBLE_EQ(props->values["x"], 10.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(Tween, easingsMeetAtTheEnds) {
    for (const char* name : {"linear", "easeIn", "easeOut", "easeInOut"}) {
        auto curve = kit::Transitions::get(name);
        EXPECT_DOUBLE_EQ(curve(0.0), 0.0) << name;
        EXPECT_DOUBLE_EQ(curve(1.0), 1.0) << name;
        // At half time easeIn gives 0.5 squared, 0.25, and easeOut its mirror, 1 - 0.25 = 0.75.
        // The other two pass through the middle.
        EXPECT_DOUBLE_EQ(curve(0.5), name == std::string("easeIn") ? 0.25 : name == std::string("easeOut") ? 0.75 : 0.5)
            << name;
    }
}

TEST(Tween, endsSilentlyWhenItsTargetIsDestroyedAndRemoveTweensStopsIt) {
    kit::Juggler juggler;
    auto props = std::make_shared<Props>();
    bool completed = false;
    juggler.tween(props, 1.0, {{"x", 10}})->onComplete([&] { completed = true; });
    juggler.advanceTime(0.5);
    // The tween does not keep its target alive; losing it ends the tween without the completion
    // callback.
    props.reset();
    juggler.advanceTime(1.0);
    EXPECT_FALSE(completed);

    auto other = std::make_shared<Props>();
    juggler.tween(other, 1.0, {{"alpha", 0}});
    EXPECT_TRUE(juggler.containsTweens(other.get()));
    juggler.removeTweens(other.get());
    juggler.advanceTime(1.0);
    // Removed before its first step, so the value never left 1.
    EXPECT_DOUBLE_EQ(other->values["alpha"], 1.0);
}

TEST(Tween, setterChannelAndRepeatWithReverse) {
    kit::Juggler juggler;
    std::vector<double> seen;
    auto tween = std::make_shared<kit::Tween>(1.0);
    // Two passes in all, the second backwards: 0 to 10 in the first second, then 10 to 0, which
    // gives 5 halfway and 0 at the end. The setter is called once for each advance.
    tween->animateWith([&](double v) { seen.push_back(v); }, 0, 10).setRepeatCount(2).setReverse(true);
    juggler.adopt(tween);
    juggler.advanceTime(1.0);
    juggler.advanceTime(0.5);
    juggler.advanceTime(0.5);
    EXPECT_EQ(seen, (std::vector<double>{10, 5, 0}));
    EXPECT_TRUE(tween->isComplete());
}

}  // namespace
