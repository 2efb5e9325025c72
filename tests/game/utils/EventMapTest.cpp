/*
 * Checks a map that attaches listeners to dispatchers and records each dispatcher, event type and
 * listener, so that an owner can detach them together. Tests compare the two sides: what the map
 * still records and what the dispatcher still holds. These can differ, since a listener may be
 * attached directly, or forgotten by the map while it stays attached. The rest covers lifetimes,
 * with the owner or the dispatcher destroyed first, and clearing the map in the middle of a
 * dispatch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/utils/EventMap.h"

namespace {

// An object that listens through its own map, as views and controllers do.
class Watcher : public kit::Guarded {
public:
    void onPing() { ++pings; }
    void onPong() { ++pongs; }
    void onPingDispose() {
        ++pings;
        eventMap.removeAllMappedEvents();
    }

    // Each call builds a new listener, and the tests rely on two built from the same object and
    // method comparing equal.
    kit::Listener ping() { return kit::listen(this, &Watcher::onPing); }
    kit::Listener pong() { return kit::listen(this, &Watcher::onPong); }

    pelk::EventMap eventMap;
    int pings = 0;
    int pongs = 0;
};

TEST(EventMap, addingTheSameTripleTwiceAttachesAndRecordsOnce) {
    kit::EventDispatcher source;
    Watcher watcher;
    watcher.eventMap.addMap(source, "ping", watcher.ping());
    watcher.eventMap.addMap(source, "ping", watcher.ping());
    source.dispatchEventWith("ping");
    EXPECT_EQ(watcher.pings, 1);

    watcher.eventMap.removeMap(source, "ping", watcher.ping());
    EXPECT_FALSE(source.hasEventListener("ping"));
    // Had the second addMap been recorded, clearing the map would detach this one again.
    source.addEventListener("ping", watcher.ping());
    watcher.eventMap.removeAllMappedEvents();
    EXPECT_TRUE(source.hasEventListener("ping", watcher.ping()));
}

TEST(EventMap, oneHandlerOnTwoTypesOrTwoDispatchersMakesSeparateEntries) {
    kit::EventDispatcher first;
    kit::EventDispatcher second;
    Watcher watcher;
    watcher.eventMap.addMap(first, "ping", watcher.ping());
    watcher.eventMap.addMap(first, "pong", watcher.ping());
    watcher.eventMap.addMap(second, "ping", watcher.ping());

    // Takes away one entry of three. The two pings counted below come from "pong" on the first
    // dispatcher and "ping" on the second.
    watcher.eventMap.removeMap(first, "ping", watcher.ping());
    first.dispatchEventWith("ping");
    first.dispatchEventWith("pong");
    second.dispatchEventWith("ping");
    EXPECT_EQ(watcher.pings, 2);

    watcher.eventMap.removeAllMappedEvents();
    EXPECT_FALSE(first.hasEventListener("pong"));
    EXPECT_FALSE(second.hasEventListener("ping"));
}

TEST(EventMap, forgettingADispatcherLeavesItsListenersAttached) {
    kit::EventDispatcher kept;
    kit::EventDispatcher other;
    Watcher watcher;
    watcher.eventMap.addMap(kept, "ping", watcher.ping());
    watcher.eventMap.addMap(kept, "pong", watcher.pong());
    watcher.eventMap.addMap(other, "ping", watcher.ping());

    // Drops the records for this dispatcher without detaching anything, so the clearing that
    // follows reaches only the other one.
    watcher.eventMap.removeAllForDispatcher(kept);
    watcher.eventMap.removeAllMappedEvents();
    kept.dispatchEventWith("ping");
    kept.dispatchEventWith("pong");
    other.dispatchEventWith("ping");
    EXPECT_EQ(watcher.pings, 1);
    EXPECT_EQ(watcher.pongs, 1);
    EXPECT_FALSE(other.hasEventListener("ping"));
}

TEST(EventMap, reAddingAForgottenButAttachedTripleRecordsItAndStillRunsOncePerEvent) {
    kit::EventDispatcher source;
    Watcher watcher;
    watcher.eventMap.addMap(source, "ping", watcher.ping());
    watcher.eventMap.removeAllForDispatcher(source);
    // The dispatcher still holds this listener but the map has no record of it. Adding it again
    // restores the record without a second attachment, so one event still gives one ping.
    watcher.eventMap.addMap(source, "ping", watcher.ping());
    source.dispatchEventWith("ping");
    EXPECT_EQ(watcher.pings, 1);

    watcher.eventMap.removeAllMappedEvents();
    EXPECT_FALSE(source.hasEventListener("ping"));
}

TEST(EventMap, removingAnUnrecordedTripleLeavesAListenerAttachedByOtherMeans) {
    kit::EventDispatcher source;
    Watcher watcher;
    source.addEventListener("ping", watcher.ping());
    watcher.eventMap.addMap(source, "pong", watcher.ping());
    // Neither removal matches the single record, which is "pong" with the ping handler: the first
    // has another type, the second another handler. Both listeners therefore stay.
    watcher.eventMap.removeMap(source, "ping", watcher.ping());
    watcher.eventMap.removeMap(source, "pong", watcher.pong());
    EXPECT_TRUE(source.hasEventListener("ping", watcher.ping()));
    EXPECT_TRUE(source.hasEventListener("pong", watcher.ping()));
}

TEST(EventMap, aForgottenListenerNeverRunsOnItsDestroyedOwner) {
    kit::EventDispatcher source;
    auto watcher = std::make_unique<Watcher>();
    // Kept outside the watcher, because the check after its destruction still needs a listener to
    // compare with.
    const kit::Listener ping = watcher->ping();
    watcher->eventMap.addMap(source, "ping", ping);
    watcher->eventMap.removeAllForDispatcher(source);
    watcher.reset();
    // Forgotten by the map, the listener outlives its owner on the dispatcher...
    ASSERT_TRUE(source.hasEventListener("ping", ping));
    // ...and under the sanitizers a call on the freed watcher fails here.
    source.dispatchEventWith("ping");
}

TEST(EventMap, destroyingTheOwnerDetachesWhatItsMapStillRecords) {
    kit::EventDispatcher source;
    auto watcher = std::make_unique<Watcher>();
    watcher->eventMap.addMap(source, "ping", watcher->ping());
    // The map is a member of the watcher and goes with it, detaching what it still records.
    watcher.reset();
    EXPECT_FALSE(source.hasEventListener("ping"));
}

TEST(EventMap, aDispatcherDestroyedFirstIsNeverTouchedAgainEvenByANewOneAtItsAddress) {
    Watcher watcher;
    // The optional keeps its value in its own storage, so a dispatcher can be destroyed and
    // another built in the same place.
    std::optional<kit::EventDispatcher> source(std::in_place);
    watcher.eventMap.addMap(*source, "ping", watcher.ping());
    watcher.eventMap.addMap(*source, "pong", watcher.pong());
    source.reset();
    // Same storage, so the same address: only the dead dispatcher's guard tells the two apart.
    source.emplace();
    source->addEventListener("ping", watcher.ping());
    source->addEventListener("pong", watcher.pong());

    // The records belong to the destroyed dispatcher. Matching by address alone would detach the
    // new listeners here, and the counts below would be 0 instead of 1.
    watcher.eventMap.removeMap(*source, "ping", watcher.ping());
    watcher.eventMap.removeAllMappedEvents();
    source->dispatchEventWith("ping");
    source->dispatchEventWith("pong");
    EXPECT_EQ(watcher.pings, 1);
    EXPECT_EQ(watcher.pongs, 1);
}

TEST(EventMap, aHandlerMayClearItsOwnMapDuringTheDispatch) {
    kit::EventDispatcher source;
    Watcher watcher;
    // The order matters: the handler that clears the map is attached first, so the pong handler is
    // gone before its turn in the same dispatch. The second dispatch then finds no listener, which
    // leaves one ping and no pong.
    watcher.eventMap.addMap(source, "ping", kit::listen(&watcher, &Watcher::onPingDispose));
    watcher.eventMap.addMap(source, "ping", watcher.pong());
    source.dispatchEventWith("ping");
    source.dispatchEventWith("ping");
    EXPECT_EQ(watcher.pings, 1);
    EXPECT_EQ(watcher.pongs, 0);
}

}  // namespace
