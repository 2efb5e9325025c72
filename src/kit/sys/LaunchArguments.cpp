/*
 * Queues invocations and dispatches them from a RunLoop turn, never from within invoke or
 * addInvokeListener. Both post deliverWaiting only while _delivery is 0, so several invocations
 * before that turn share one delivery and go out in order, one event each.
 */
#include "kit/sys/LaunchArguments.h"

#include "kit/sys/InvokeEvent.h"

namespace kit {

LaunchArguments& LaunchArguments::instance() {
    static LaunchArguments arguments;
    return arguments;
}

void LaunchArguments::setFromCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    invoke(std::move(arguments));
}

void LaunchArguments::invoke(std::vector<std::string> arguments) {
    _arguments = arguments;
    _waiting.push_back(std::move(arguments));
    if (hasEventListener(InvokeEvent::INVOKE) && _delivery == 0) {
        _delivery = RunLoop::instance().post([this] { deliverWaiting(); }, guard());
    }
}

void LaunchArguments::addInvokeListener(const Listener& listener) {
    addEventListener(InvokeEvent::INVOKE, listener);
    if (!_waiting.empty() && _delivery == 0) _delivery = RunLoop::instance().post([this] { deliverWaiting(); }, guard());
}

void LaunchArguments::reset() {
    if (_delivery != 0) RunLoop::instance().clearTimeout(_delivery);
    _delivery = 0;
    _arguments.clear();
    _waiting.clear();
    removeEventListeners();
}

void LaunchArguments::deliverWaiting() {
    // Cleared before dispatching, so that a listener calling invoke can post a new delivery.
    _delivery = 0;
    if (!hasEventListener(InvokeEvent::INVOKE)) return;
    // The queue is moved out first: an invocation added by a listener goes into _waiting without
    // disturbing this loop.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& arguments : waiting) {
        InvokeEvent event(std::move(arguments));
        dispatchEvent(event);
    }
}

}  // namespace kit
