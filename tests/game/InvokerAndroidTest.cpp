#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/InvokerAndroid.h"
#include "game/data/CommandChecksum.h"
#include "game/model/GameState.h"
#include "kit/sys/LaunchArguments.h"
#include "kit/sys/RecordingDesktop.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "model/ProgressWorld.h"

namespace {

using pelk::CommandChecksum;
using pelk::GameState;
using pelk::InvokerAndroid;

// The counts go by position in stage A: puzzle A1 gets 4, A2 gets 0 and A3 gets 3.
const std::string SAVE_A = "cmd.save:s.A:4:0:3";

std::string signedText(const std::string& command) { return command + "*" + CommandChecksum::of(command); }

class InvokerAndroidTest : public ::testing::Test {
protected:
    // The initialisers run in the order the members are declared, so desktop must stay declared
    // before previousDesktop, whose initialiser installs it and keeps the one it replaced.
    InvokerAndroidTest()
        : platform(progress_test::RecordingPlatform::installNew()),
          desktop(std::make_shared<kit::RecordingDesktop>()),
          previousDesktop(kit::Desktop::install(desktop)) {
        // The loop and the launch arguments are singletons, so work or listeners left by an
        // earlier test would otherwise reach this one.
        loop.clear();
        kit::LaunchArguments::instance().reset();
        world.addStage("A", 1);
    }
    // Listeners and pending work go first, while the recording desktop is still installed; after
    // that the previous desktop is put back for whatever test follows.
    ~InvokerAndroidTest() override {
        kit::LaunchArguments::instance().reset();
        loop.clear();
        kit::Desktop::install(previousDesktop);
        progress_test::RecordingPlatform::uninstall();
    }

    GameState& state() { return GameState::instance(); }
    // Stops after ten turns even if work is still pending, so a task that keeps posting itself
    // fails an expectation instead of hanging the run.
    void runLoop() {
        for (int turn = 0; turn < 10 && loop.hasPending(); ++turn) loop.runDue();
    }
    // Looks at the two non-zero counts of SAVE_A; A2 would read 0 whether or not the save was
    // applied.
    bool isSaveApplied() { return state().isLevelDone("A1") == 4 && state().isLevelDone("A3") == 3; }

    progress_test::ProgressWorld world;
    progress_test::RecordingPlatform& platform;
    std::shared_ptr<kit::RecordingDesktop> desktop;
    std::shared_ptr<kit::Desktop> previousDesktop;
    kit::RunLoop& loop = kit::RunLoop::instance();
};

TEST_F(InvokerAndroidTest, aSignedSaveIsAcceptedWithOrWithoutTheScheme) {
    for (const std::string& text : {"pelk://" + signedText(SAVE_A), signedText(SAVE_A)}) {
        SCOPED_TRACE(text);
        // Without a fresh state the second text would pass on the progress the first one had
        // already stored.
        GameState::resetInstance();
        state().setLoadedPuzzles();
        InvokerAndroid invoker;
        invoker.onPelkURLInvoke(text);
        EXPECT_TRUE(isSaveApplied());
        EXPECT_EQ(invoker.transcript(), "Initted invoker\nProcessing pelk arg:" + text + "\ncommands:" + SAVE_A +
                                            " & checksum:" + CommandChecksum::of(SAVE_A) + "\nchecksum valid\n");
    }
}

TEST_F(InvokerAndroidTest, aCommandWithAWrongChecksumIsDroppedWhateverItsVerb) {
    state().setLoadedPuzzles();
    std::string oneDigitChanged = CommandChecksum::of(SAVE_A);
    // Picks a digit that is sure to differ: '0' becomes '1', anything else becomes '0'.
    oneDigitChanged[5] = oneDigitChanged[5] == '0' ? '1' : '0';
    std::string upperCase = CommandChecksum::of(SAVE_A);
    for (char& c : upperCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_NE(upperCase, CommandChecksum::of(SAVE_A));  // holds at least one of a to f
    const std::vector<std::string> texts = {
        SAVE_A + "*" + oneDigitChanged,
        SAVE_A + "*" + upperCase,
        SAVE_A + "*",
        "pelk://cmd.send*0123456789abcdef0123456789abcdef",
        "cmd.send*",
        "cmd.send*" + CommandChecksum::of("cmd.save"),
    };
    // Cut before its checksum, or with one checksum too many.
    const std::vector<std::string> cut = {"pelk://cmd.save:s.A:4", "cmd.send*0123*4567"};
    InvokerAndroid invoker;
    kit::LogCapture log;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        invoker.onPelkURLInvoke(text);
        EXPECT_TRUE(log.contains("[Invoker] launch command refused, its checksum does not match"));
        // Cleared after each text, so that every refusal has to log its own line and cannot pass
        // on the one before.
        log.clear();
    }
    for (const std::string& text : cut) {
        SCOPED_TRACE(text);
        invoker.onPelkURLInvoke(text);
        EXPECT_TRUE(log.contains("[Invoker] launch text refused, it is no command*checksum"));
        log.clear();
    }
    // Together these cover what the refused commands could have done: progress stored, an address
    // opened by cmd.send, files or options saved.
    EXPECT_EQ(state().isLevelDone("A1"), 0);
    EXPECT_TRUE(desktop->openedUrls.empty());
    EXPECT_TRUE(platform.savedFiles.empty());
    EXPECT_EQ(platform.optionsSaves, 0);
    // The line of a refusal never shows what the reader expected.
    EXPECT_EQ(invoker.transcript().find(CommandChecksum::of(SAVE_A)), std::string::npos);
    EXPECT_EQ(invoker.transcript().find(CommandChecksum::of("cmd.send")), std::string::npos);
}

TEST_F(InvokerAndroidTest, aSignedSendExportsTheProgress) {
    state().setLoadedPuzzles();
    state().setLevelDone("A2", 5, false);
    InvokerAndroid invoker;
    invoker.onPelkURLInvoke("pelk://" + signedText("cmd.send"));
    // The export uses the format a save is read in: A2's 5 stands second, and the other positions
    // hold 0.
    const std::string sent = "cmd.save:s.A:0:5:0:0:0:0:0:0:0";
    EXPECT_EQ(desktop->openedUrls, (std::vector<std::string>{"pelk://" + signedText(sent)}));
}

TEST_F(InvokerAndroidTest, aTextWithoutExactlyOneStarOnlyLeavesItsFirstLine) {
    state().setLoadedPuzzles();
    for (const std::string& text : std::vector<std::string>{SAVE_A, signedText(SAVE_A) + "*", "pelk://", ""}) {
        SCOPED_TRACE(text);
        // A new reader for each text, because the transcript grows with every call and is compared
        // whole.
        InvokerAndroid invoker;
        invoker.onPelkURLInvoke(text);
        EXPECT_EQ(invoker.transcript(), "Initted invoker\nProcessing pelk arg:" + text + "\n");
    }
    EXPECT_EQ(state().isLevelDone("A1"), 0);
}

TEST_F(InvokerAndroidTest, aLaunchArgumentIsDecodedAndOnlyTheFirstIsRead) {
    state().setLoadedPuzzles();
    auto invoker = InvokerAndroid::atLaunch();
    std::string encoded = "pelk&#58;//" + signedText(SAVE_A);
    kit::LaunchArguments::instance().invoke({encoded, "pelk://" + signedText("cmd.send")});
    runLoop();
    EXPECT_TRUE(isSaveApplied());
    EXPECT_TRUE(desktop->openedUrls.empty());
    // The transcript quotes the arguments as they came, still encoded and joined by a comma; rfind
    // from position 0 makes this a test of the beginning alone.
    EXPECT_EQ(invoker->transcript().rfind("Initted invoker\nInvoked args:" + encoded + ",pelk://", 0), 0u);
}

TEST_F(InvokerAndroidTest, theReaderIsMadeAtAnEmptyClipboardAndHearsALaterLaunch) {
    auto invoker = InvokerAndroid::atLaunch();
    EXPECT_EQ(invoker->transcript(), "Initted invoker\n");
    kit::LaunchArguments::instance().invoke({"pelk://" + signedText(SAVE_A)});
    runLoop();
    // Arriving before the stored progress is read, the command waits for it.
    EXPECT_EQ(state().isLevelDone("A1"), 0);
    // No loop turn follows, so the waiting command has to be applied within this call.
    state().setLoadedPuzzles();
    EXPECT_TRUE(isSaveApplied());
}

TEST_F(InvokerAndroidTest, anOrdinaryClipboardTextIsNoRefusalAndStaysOutOfTheLog) {
    state().setLoadedPuzzles();
    // Has the length of a checksum and hexadecimal digits only, but does not match the command;
    // substr(1) below leaves 31 digits, one too few to count as a signature.
    const std::string forgedSignature(32, 'a');
    const std::vector<std::pair<std::string, bool>> cases = {
        {"correct horse battery staple", false},
        {"a note: with colons", false},
        {"hunter2*secret", false},
        {"cmd.save:s.A:4*" + forgedSignature.substr(1), false},
        {"pelk://cmd.save:s.A:4", true},
        {"pelk://hunter2*secret", true},
        {"cmd.save:s.A:4*" + forgedSignature, true},
    };
    // A refusal is logged only when the text looks meant for the game, by its scheme or by a
    // full-length signature. Other clipboard text may be private, a password for instance, so the
    // log must not quote it.
    for (const auto& [text, isRefusalLogged] : cases) {
        SCOPED_TRACE(text);
        desktop->clipboard = text;
        kit::LogCapture log;
        auto invoker = InvokerAndroid::atLaunch();
        EXPECT_EQ(log.contains("[Invoker] launch"), isRefusalLogged);
        if (!isRefusalLogged) {
            EXPECT_FALSE(log.contains(text));
        }
        invoker->dispose();
    }
    EXPECT_EQ(state().isLevelDone("A1"), 0);
}

TEST_F(InvokerAndroidTest, clipboardTextAtLaunchIsReadUnchanged) {
    desktop->clipboard = signedText(SAVE_A);
    auto invoker = InvokerAndroid::atLaunch();
    state().setLoadedPuzzles();
    EXPECT_TRUE(isSaveApplied());
    // Character references are decoded only in launch arguments.
    desktop->clipboard = "pelk&#58;//" + signedText("cmd.save:s.A:1");
    auto second = InvokerAndroid::atLaunch();
    EXPECT_EQ(state().isLevelDone("A1"), 4);
}

// A signed save padded with counts past the stage's last puzzle, exactly `bytes` long with its checksum.
std::string signedSaveOfLength(std::size_t bytes) {
    std::string command = SAVE_A;
    // The star and the 32 checksum digits.
    const std::size_t signature = 1 + 32;
    while (command.size() + signature + 2 <= bytes) command += ":0";
    // Padding goes in steps of two bytes, so an odd remainder is filled by one more digit, turning
    // the last ":0" into ":00". SAVE_A has 18 bytes and 51 when signed: for 65536 bytes that
    // leaves 65485, which is 32742 pairs and this single digit. A length below 51 cannot be
    // reached.
    if (command.size() + signature < bytes) command += "0";
    return signedText(command);
}

TEST_F(InvokerAndroidTest, aTextLongerThanTheBoundIsRefusedWithOneLineBeforeItIsCopied) {
    state().setLoadedPuzzles();
    const std::string atTheBound = signedSaveOfLength(InvokerAndroid::MAX_COMMAND_BYTES);
    ASSERT_EQ(atTheBound.size(), InvokerAndroid::MAX_COMMAND_BYTES);
    const std::string overTheBound = signedSaveOfLength(InvokerAndroid::MAX_COMMAND_BYTES + 1);
    ASSERT_EQ(overTheBound.size(), InvokerAndroid::MAX_COMMAND_BYTES + 1);

    InvokerAndroid invoker;
    kit::LogCapture log;
    invoker.onPelkURLInvoke(overTheBound);
    // The bound applies to the arguments joined together: 18 bytes of SAVE_A, a comma and 65537
    // bytes make the 65556 in the second log line.
    kit::LaunchArguments::instance().invoke({SAVE_A, overTheBound});
    runLoop();
    EXPECT_EQ(invoker.transcript(), "Initted invoker\n");
    EXPECT_EQ(state().isLevelDone("A1"), 0);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "[Invoker] a launch text of 65537 bytes is no command; ignored",
                               "[Invoker] a launch text of 65556 bytes is no command; ignored"}));

    log.clear();
    // The bound itself is still allowed: a text of exactly MAX_COMMAND_BYTES is applied and logs
    // nothing from the reader.
    invoker.onPelkURLInvoke(atTheBound);
    EXPECT_TRUE(isSaveApplied());
    EXPECT_FALSE(log.contains("[Invoker]"));
}

TEST_F(InvokerAndroidTest, aReaderThatIsGoneHearsNothing) {
    state().setLoadedPuzzles();
    {
        auto invoker = InvokerAndroid::atLaunch();
        // Disposing alone must end the listening, while the test still holds the reader; the
        // launch after the block repeats the check once that hold is gone.
        invoker->dispose();
        kit::LaunchArguments::instance().invoke({signedText(SAVE_A)});
        runLoop();
        EXPECT_EQ(state().isLevelDone("A1"), 0);
    }
    kit::LaunchArguments::instance().invoke({signedText(SAVE_A)});
    runLoop();
    EXPECT_EQ(state().isLevelDone("A1"), 0);
    EXPECT_FALSE(kit::LaunchArguments::instance().hasEventListener("invoke"));
}

}  // namespace
