#pragma once

#include <string>
#include <vector>

#include "kit/events/EventDispatcher.h"
#include "kit/events/Listener.h"
#include "kit/time/RunLoop.h"

namespace kit {

// The arguments the game was started with, and any it is handed later, sent as "invoke" (InvokeEvent). One
// instance. An invocation that arrives before anyone listens waits for the first listener.
class LaunchArguments : public EventDispatcher {
public:
    static LaunchArguments& instance();

    // From main: the program's own name is left out.
    void setFromCommandLine(int argc, const char* const* argv);
    // Arguments handed over by the shell; delivered on a later turn.
    void invoke(std::vector<std::string> arguments);
    // The arguments of the latest invocation.
    const std::vector<std::string>& arguments() const { return _arguments; }

    // Adds an "invoke" listener; an invocation still waiting for one is delivered to it on a later turn.
    void addInvokeListener(const Listener& listener);
    // Forgets every argument, listener and waiting invocation; for tests.
    void reset();

private:
    LaunchArguments() = default;
    void deliverWaiting();

    std::vector<std::string> _arguments;
    std::vector<std::vector<std::string>> _waiting;
    RunLoop::TimeoutId _delivery = 0;
};

}  // namespace kit
