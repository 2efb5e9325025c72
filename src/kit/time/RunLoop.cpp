/*
 * Holds pending calls in a map sorted by due time and id, so the next one is at the front. A
 * second map gives the due time for an id, which clearTimeout needs to rebuild the key. Both maps
 * are filled and emptied together.
 */
#include "kit/time/RunLoop.h"


#include <chrono>
#include <iterator>
#include <vector>

namespace kit {

namespace {
double steadyMilliseconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

RunLoop& RunLoop::instance() {
    static RunLoop loop;
    return loop;
}

double RunLoop::getTimer() const { return _clock ? _clock() : steadyMilliseconds(); }

RunLoop::ClockSource RunLoop::setClockSource(ClockSource source) {
    auto previous = std::move(_clock);
    _clock = std::move(source);
    return previous;
}

RunLoop::TimeoutId RunLoop::setTimeout(std::function<void()> call, double milliseconds, Guard owner) {
    const TimeoutId id = _nextId++;
    // A negative delay counts as 0, so the call is due at once.
    const double due = getTimer() + (milliseconds > 0 ? milliseconds : 0);
    _pending.emplace(Key{due, id}, Pending{std::move(call), std::move(owner), _turn});
    _dueById.emplace(id, due);
    return id;
}

void RunLoop::clearTimeout(TimeoutId id) {
    auto found = _dueById.find(id);
    if (found == _dueById.end()) return;
    _pending.erase(Key{found->second, id});
    _dueById.erase(found);
}

void RunLoop::runDue() {
    const std::uint64_t thisTurn = ++_turn;
    const double now = getTimer();
    std::vector<TimeoutId> due;
    for (const auto& [key, pending] : _pending) {
        // Keys are sorted, so the first one in the future ends the scan: at 50, calls due at 10
        // and 50 are taken and 51 stops it.
        if (key.first > now) break;
        if (pending.turn < thisTurn) due.push_back(key.second);
    }
    for (TimeoutId id : due) {
        auto found = _dueById.find(id);
        if (found == _dueById.end()) continue;  // cleared by an earlier call of this turn
        // Taken out of both maps before it runs, so the call can schedule, cancel or clear freely.
        auto node = _pending.extract(Key{found->second, id});
        _dueById.erase(found);
        Pending pending = std::move(node.mapped());
        if (pending.owner.isAlive() && pending.call) pending.call();
    }
}

double RunLoop::millisecondsUntilNext() const {
    if (_pending.empty()) return -1;
    const double wait = _pending.begin()->first.first - getTimer();
    return wait > 0 ? wait : 0;
}

void RunLoop::clear() {
    _pending.clear();
    _dueById.clear();
}

}  // namespace kit
