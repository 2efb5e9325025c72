#include <gtest/gtest.h>

#include <memory>

#include "kit/sys/Desktop.h"
#include "kit/sys/HeadlessDesktop.h"
#include "kit/sys/RecordingDesktop.h"

namespace {

TEST(Desktop, recordingDesktopStandsInUntilRemoved) {
    auto recorder = std::make_shared<kit::RecordingDesktop>();
    auto previous = kit::Desktop::install(recorder);
    auto& desktop = kit::Desktop::instance();
    EXPECT_EQ(&desktop, recorder.get());

    EXPECT_TRUE(desktop.openUrl("pelk://save*abc"));
    recorder->isOpeningAccepted = false;
    EXPECT_FALSE(desktop.openUrl("pelk://send"));
    EXPECT_EQ(recorder->openedUrls, (std::vector<std::string>{"pelk://save*abc", "pelk://send"}));
    EXPECT_TRUE(desktop.setClipboardText("copied"));
    EXPECT_EQ(desktop.clipboardText(), "copied");
    EXPECT_FALSE(desktop.requestedExit());
    desktop.exit(3);
    EXPECT_EQ(desktop.requestedExit(), 3);

    kit::Desktop::install(previous);
    EXPECT_NE(&kit::Desktop::instance(), recorder.get());
    // The machine's own desktop asks for no exit until told to.
    EXPECT_FALSE(kit::Desktop::instance().requestedExit());
}

// A headless run opens no other application: the address lands on the clipboard; the rest is the inner desktop's.
TEST(Desktop, headlessDesktopPutsAnOpenedAddressOnTheClipboard) {
    auto inner = std::make_shared<kit::RecordingDesktop>();
    kit::HeadlessDesktop desktop(inner);
    EXPECT_TRUE(desktop.openUrl("pelk://cmd.save:s.A:1*abc"));
    EXPECT_TRUE(inner->openedUrls.empty());
    EXPECT_EQ(desktop.clipboardText(), "pelk://cmd.save:s.A:1*abc");
    desktop.setScreenSaverEnabled(true);
    desktop.exit(4);
    EXPECT_EQ(inner->screenSaverEnabled, std::vector<bool>{true});
    EXPECT_EQ(desktop.requestedExit(), 4);
}

}  // namespace
