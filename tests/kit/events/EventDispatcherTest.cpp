/*
 * Checks the rules of event dispatch: when two listeners count as the same, what happens if
 * listeners change or owners vanish during a dispatch, and what an event carries. Listeners come
 * either from an object and its member function or from a free function. Counters and lists filled
 * by the handlers show who ran and in what order.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "kit/events/EventDispatcher.h"

namespace {

// Carries a typed value and fixes its own type string, so a handler can take the event as
// ValueEvent and read the value without a cast.
struct ValueEvent : kit::Event {
    static constexpr const char* VALUE = "value";
    explicit ValueEvent(int v) : kit::Event(VALUE), value(v) {}
    int value;
};

class Recorder : public kit::Guarded {
public:
    void onValue(ValueEvent& event) { values.push_back(event.value); }
    void onPlain() { ++plainCount; }
    std::vector<int> values;
    int plainCount = 0;
};

TEST(EventDispatcher, memberListenersCompareEqualAndRegisterOnce) {
    kit::EventDispatcher dispatcher;
    Recorder recorder;
    dispatcher.addEventListener(ValueEvent::VALUE, kit::listen(&recorder, &Recorder::onValue));
    // This listener is built separately but equals the first one, so it is not registered again
    // and the value arrives once.
    dispatcher.addEventListener(ValueEvent::VALUE, kit::listen(&recorder, &Recorder::onValue));
    ValueEvent event(7);
    dispatcher.dispatchEvent(event);
    EXPECT_EQ(recorder.values, std::vector<int>{7});

    // Equality also lets a newly made listener remove the one registered earlier, so the caller
    // need not keep it.
    dispatcher.removeEventListener(ValueEvent::VALUE, kit::listen(&recorder, &Recorder::onValue));
    EXPECT_FALSE(dispatcher.hasEventListener(ValueEvent::VALUE));
}

TEST(EventDispatcher, listenersDifferByObjectMemberAndType) {
    Recorder a;
    Recorder b;
    EXPECT_EQ(kit::listen(&a, &Recorder::onValue), kit::listen(&a, &Recorder::onValue));
    EXPECT_NE(kit::listen(&a, &Recorder::onValue), kit::listen(&b, &Recorder::onValue));
    EXPECT_NE(kit::listen(&a, &Recorder::onValue), kit::listen(&a, &Recorder::onPlain));
    // Listeners made from functions are equal just to themselves. Two lambdas with the same text
    // differ, so whoever wants to remove one later must keep the listener.
    auto fn = kit::Listener::fromFunction([](kit::Event&) {});
    EXPECT_EQ(fn, fn);
    EXPECT_NE(fn, kit::Listener::fromFunction([](kit::Event&) {}));
}

TEST(EventDispatcher, removalDuringDispatchSkipsLaterListenersAndAdditionsWaitForTheNext) {
    kit::EventDispatcher dispatcher;
    std::vector<std::string> calls;
    kit::Listener second = kit::Listener::fromFunction([&](kit::Event&) { calls.push_back("second"); });
    kit::Listener added = kit::Listener::fromFunction([&](kit::Event&) { calls.push_back("added"); });
    // Changes the list while it is being walked. The removal counts at once, so "second" does not
    // run, whereas "added" has to wait for the next dispatch.
    kit::Listener first = kit::Listener::fromFunction([&](kit::Event&) {
        calls.push_back("first");
        dispatcher.removeEventListener("t", second);
        dispatcher.addEventListener("t", added);
    });
    dispatcher.addEventListener("t", first);
    dispatcher.addEventListener("t", second);

    dispatcher.dispatchEventWith("t");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    dispatcher.dispatchEventWith("t");
    // The first handler adds the same listener again here. It is already registered, so it runs
    // once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventDispatcher, listenerOfDestroyedOwnerNeverRuns) {
    kit::EventDispatcher dispatcher;
    auto recorder = std::make_unique<Recorder>();
    dispatcher.addEventListener("plain", kit::listen(recorder.get(), &Recorder::onPlain));
    // The dispatcher still holds the listener, but its owner is gone, so the dispatch has to
    // notice that and skip the call.
    recorder.reset();
    dispatcher.dispatchEventWith("plain");  // under ASan a call would be a use after free
    SUCCEED();
}

TEST(EventDispatcher, handlerMayDestroyTheDispatcher) {
    auto dispatcher = std::make_unique<kit::EventDispatcher>();
    int laterCalls = 0;
    // This destroys the dispatcher, and the list being walked, from inside its own dispatch. The
    // dispatch must stop there without running the next listener.
    dispatcher->addEventListener("t", kit::Listener::fromFunction([&](kit::Event&) { dispatcher.reset(); }));
    dispatcher->addEventListener("t", kit::Listener::fromFunction([&](kit::Event&) { ++laterCalls; }));
    dispatcher->dispatchEventWith("t");
    EXPECT_EQ(dispatcher, nullptr);
    EXPECT_EQ(laterCalls, 0);
}

TEST(EventDispatcher, theDataGivenWithAnEventReachesItsListeners) {
    kit::EventDispatcher dispatcher;
    std::vector<int> seen;
    dispatcher.addEventListener("t", kit::Listener::fromFunction([&](kit::Event& event) {
        // An event sent without data holds an empty any, recorded here as -1. Casting to another
        // type than the one stored would throw.
        seen.push_back(event.data().has_value() ? std::any_cast<int>(event.data()) : -1);
    }));
    dispatcher.dispatchEventWith("t", false, 7);
    dispatcher.dispatchEventWith("t");
    kit::Event withData("t", false, 9);
    dispatcher.dispatchEvent(withData);
    EXPECT_EQ(seen, (std::vector<int>{7, -1, 9}));
}

TEST(EventDispatcher, immediateStopEndsTheDispatchAndTargetsAreSet) {
    kit::EventDispatcher dispatcher;
    int calls = 0;
    kit::EventDispatcher* seenTarget = nullptr;
    dispatcher.addEventListener("t", kit::Listener::fromFunction([&](kit::Event& event) {
        ++calls;
        seenTarget = event.currentTarget();
        // Ends the dispatch for listeners on the same object too, so the second one does not
        // count.
        event.stopImmediatePropagation();
    }));
    dispatcher.addEventListener("t", kit::Listener::fromFunction([&](kit::Event&) { ++calls; }));
    dispatcher.dispatchEventWith("t");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenTarget, &dispatcher);
}

}  // namespace
