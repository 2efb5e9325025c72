#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "kit/util/Guard.h"

namespace kit {

// The millisecond clock and the work queued on it: timeouts and calls posted for a later turn of the loop.
// The application runs due work once per loop turn, before the animation clock advances; it keeps running while
// the animation clock is stopped. Tests replace the clock source and call runDue() themselves.
class RunLoop {
public:
    using TimeoutId = std::uint64_t;
    using ClockSource = std::function<double()>;

    static RunLoop& instance();

    // Milliseconds since start, from the clock source.
    double getTimer() const;
    // Returns the previous source; an empty source restores the real clock.
    ClockSource setClockSource(ClockSource source);

    // Runs the call once at least `milliseconds` from now, on a later turn; a zero delay still waits for runDue.
    TimeoutId setTimeout(std::function<void()> call, double milliseconds, Guard owner = {});
    void clearTimeout(TimeoutId id);
    // True while the call waits: neither run nor cleared nor dropped.
    bool isPending(TimeoutId id) const { return _dueById.count(id) != 0; }
    // Runs the call on the next turn.
    TimeoutId post(std::function<void()> call, Guard owner = {}) { return setTimeout(std::move(call), 0, std::move(owner)); }

    // Runs every call that is due now, in order of due time and then of scheduling. Calls scheduled while it runs
    // wait for the next turn even when already due.
    void runDue();
    bool hasPending() const { return !_pending.empty(); }
    std::size_t pendingCount() const { return _pending.size(); }
    // Milliseconds until the next call is due (0 when one is due), or a negative value when nothing waits.
    double millisecondsUntilNext() const;
    // Drops every pending call; for tests.
    void clear();

private:
    struct Pending {
        std::function<void()> call;
        Guard owner;
        std::uint64_t turn;
    };
    // Ordered by due time, then by id, so equal times run in scheduling order.
    using Key = std::pair<double, TimeoutId>;

    std::map<Key, Pending> _pending;
    std::map<TimeoutId, double> _dueById;
    ClockSource _clock;
    TimeoutId _nextId = 1;
    std::uint64_t _turn = 0;
};

}  // namespace kit
