/*
 * Checks that a handle field governs what the juggler scheduled for it: once the field is emptied,
 * reassigned, destroyed or cancelled, the delayed call or tween stops and its callbacks stay
 * silent. One table of ways to let go drives the first two tests, with a fresh juggler for each
 * row. The later tests cover moved handles, callbacks that replace their own handle, and a tween
 * whose owner disappears during an update. Time passes only through advanceTime, so no result
 * depends on a real clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/anim/Juggler.h"
#include "kit/anim/ScheduledHandle.h"

namespace {

class Props : public kit::PropertyTarget {
public:
    std::optional<double> getProperty(std::string_view name) const override {
        return name == "x" ? std::optional<double>(x) : std::nullopt;
    }
    bool setProperty(std::string_view name, double value) override {
        if (name != "x") return false;
        x = value;
        return true;
    }
    double x = 0;
};

// Every way an owner lets go of its field; each must cancel what the field named.
struct LetGo {
    const char* name;
    // The field is an optional so that one row can end the handle's lifetime with reset(), while
    // the others act on the handle inside it.
    std::function<void(std::optional<kit::DelayedCallHandle>&, kit::Juggler&)> call;
    std::function<void(std::optional<kit::TweenHandle>&, kit::Juggler&, const std::shared_ptr<Props>&)> tween;
};

const std::vector<LetGo>& lettingGo() {
    // The replacements in the reassigned row last 5 seconds, longer than either test runs on, and
    // the replacement tween is given no property, so neither can disturb the counts or x.
    static const std::vector<LetGo> cases{
        {"reset", [](auto& handle, auto&) { *handle = {}; }, [](auto& handle, auto&, auto&) { *handle = {}; }},
        {"reassigned",
         [](auto& handle, kit::Juggler& juggler) { *handle = juggler.delayCall([] {}, 5); },
         [](auto& handle, kit::Juggler& juggler, auto& props) { *handle = juggler.tween(props, 5); }},
        {"destroyed", [](auto& handle, auto&) { handle.reset(); }, [](auto& handle, auto&, auto&) { handle.reset(); }},
        {"cancelled", [](auto& handle, auto&) { handle->cancel(); }, [](auto& handle, auto&, auto&) { handle->cancel(); }},
    };
    return cases;
}

TEST(ScheduledHandle, lettingGoOfTheFieldCancelsTheDelayedCall) {
    for (const auto& c : lettingGo()) {
        SCOPED_TRACE(c.name);
        kit::Juggler juggler;
        int fired = 0;
        std::optional<kit::DelayedCallHandle> handle{juggler.delayCall([&] { ++fired; }, 0.5)};
        // Half of the 0.5 seconds leaves the call pending. The 1 second that follows would carry
        // it past its due time if letting go had not cancelled it.
        juggler.advanceTime(0.25);
        ASSERT_TRUE(handle->isScheduled());
        c.call(handle, juggler);
        juggler.advanceTime(1);
        EXPECT_EQ(fired, 0);
    }
}

TEST(ScheduledHandle, lettingGoOfTheFieldCancelsTheTweenAndItsCallbacks) {
    for (const auto& c : lettingGo()) {
        SCOPED_TRACE(c.name);
        kit::Juggler juggler;
        auto props = std::make_shared<Props>();
        bool completed = false;
        std::optional<kit::TweenHandle> handle{juggler.tween(props, 1, {{"x", 100}})};
        (*handle)->onComplete([&] { completed = true; });
        juggler.advanceTime(0.5);
        // Half of the 1 second takes x from 0 to 50, which proves the tween was running. Left
        // alone, it would reach 100 and complete in the next 2 seconds.
        ASSERT_DOUBLE_EQ(props->x, 50);
        c.tween(handle, juggler, props);
        juggler.advanceTime(2);
        EXPECT_FALSE(completed);
        EXPECT_DOUBLE_EQ(props->x, 50) << "the tween stopped where it was";
    }
}

TEST(ScheduledHandle, movingKeepsItScheduledAndTheMovedFromHandleCancelsNothing) {
    kit::Juggler juggler;
    std::vector<int> fired;
    std::vector<kit::DelayedCallHandle> calls;
    // Growing the vector moves the handles it already holds.
    for (int i = 0; i < 20; ++i) calls.push_back(juggler.delayCall([&fired, i] { fired.push_back(i); }, 0.1 * (i + 1)));
    kit::DelayedCallHandle first = std::move(calls.front());
    // The call with i = 0 now belongs to first, so emptying the slot it came from must leave it
    // scheduled.
    calls.front() = {};
    kit::DelayedCallHandle second;
    second = std::move(calls[1]);
    EXPECT_FALSE(calls[1].isScheduled());
    EXPECT_TRUE(second.isScheduled());
    juggler.advanceTime(5);
    // The calls fall due from 0.1 to 2.0 seconds, so a single step of 5 fires all 20, the two
    // moved ones included.
    ASSERT_EQ(fired.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(fired[i], i);
    EXPECT_FALSE(first.isScheduled());
    EXPECT_EQ(first.get(), nullptr) << "a finished call is freed; the handle does not keep it";
}

TEST(ScheduledHandle, callbackMayLetGoOfItsOwnHandleAndReassignIt) {
    kit::Juggler juggler;
    int fired = 0;
    kit::DelayedCallHandle handle;
    // Empties the handle that names the very call being run, then schedules itself again until the
    // third run. It captures by reference, so handle and again must still exist whenever the
    // juggler runs it.
    std::function<void()> again = [&] {
        ++fired;
        handle = {};
        if (fired < 3) handle = juggler.delayCall(again, 0.1);
    };
    handle = juggler.delayCall(again, 0.1);
    for (int i = 0; i < 10; ++i) juggler.advanceTime(0.1);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(handle);
    EXPECT_EQ(juggler.size(), 0u);

    auto props = std::make_shared<Props>();
    kit::TweenHandle tween = juggler.tween(props, 0.2, {{"x", 1}});
    tween->setRepeatCount(0).onComplete([&] { tween = {}; });
    juggler.advanceTime(0.2);
    juggler.advanceTime(1);
    EXPECT_FALSE(tween);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(Tween, endsWithoutCallingBackOnceItsOwnerIsGone) {
    kit::Juggler juggler;
    auto owner = std::make_unique<kit::Guarded>();
    std::vector<double> seen;
    bool completed = false;
    auto tween = std::make_shared<kit::Tween>(1.0);
    tween->setOwner(owner->guard())
        .animateWith([&](double value) { seen.push_back(value); }, 0, 10)
        .onUpdate([&] {
            if (seen.size() == 2) owner.reset();
        })
        .onComplete([&] { completed = true; });
    juggler.adopt(tween);
    juggler.advanceTime(0.25);
    // This step reaches the full second: the value 10 is the second one seen, so onUpdate destroys
    // the owner in the same advance in which the tween ends.
    juggler.advanceTime(0.75);
    juggler.advanceTime(1);
    EXPECT_EQ(seen, (std::vector<double>{2.5, 10}));
    EXPECT_FALSE(completed) << "the owner went in the last update";
    EXPECT_TRUE(tween->isComplete());
}

}  // namespace
