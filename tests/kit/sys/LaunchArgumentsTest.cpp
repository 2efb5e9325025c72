/*
 * Checks that launch arguments reach listeners as events on a turn of the run loop, not inside the
 * call that brings them. Arguments that arrive before there is a listener are held for the first
 * one. The loop and LaunchArguments are shared instances, so the fixture clears both before and
 * after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/sys/InvokeEvent.h"
#include "kit/sys/LaunchArguments.h"
#include "kit/time/RunLoop.h"

namespace {

class LaunchArgumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.clear();
        arguments.reset();
    }
    void TearDown() override {
        arguments.reset();
        loop.clear();
    }
    kit::Listener recorder() {
        return kit::Listener::fromFunction([this](kit::Event& event) {
            // The cast is unchecked and relies on this listener being added for invoke events
            // only.
            received.push_back(static_cast<kit::InvokeEvent&>(event).arguments);
        });
    }

    kit::RunLoop& loop = kit::RunLoop::instance();
    kit::LaunchArguments& arguments = kit::LaunchArguments::instance();
    std::vector<std::vector<std::string>> received;
};

TEST_F(LaunchArgumentsTest, startArgumentsWaitForTheFirstListenerAndArriveOnALaterTurn) {
    const char* argv[] = {"pelk", "pelk://save*1234", "second"};
    arguments.setFromCommandLine(3, argv);
    // The first entry of argv, the program's name, is left out.
    EXPECT_EQ(arguments.arguments(), (std::vector<std::string>{"pelk://save*1234", "second"}));
    loop.runDue();
    EXPECT_TRUE(received.empty());

    arguments.addInvokeListener(recorder());
    EXPECT_TRUE(received.empty());
    loop.runDue();
    EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"pelk://save*1234", "second"}}));

    // Later invocations reach the listener on the next turn, each once.
    arguments.invoke({"pelk://send"});
    arguments.invoke({});
    loop.runDue();
    // A second turn would show an invocation that was delivered twice.
    loop.runDue();
    EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"pelk://save*1234", "second"}, {"pelk://send"}, {}}));
    // The current arguments are those of the latest invocation, here the empty one.
    EXPECT_TRUE(arguments.arguments().empty());
}

}  // namespace
