/*
 * Exercises the input script in two halves: text turned into commands, and commands carried out on
 * an application. The parsing tests need no fixture and compare whole command lists or whole error
 * messages, line numbers included. The running tests build an Application on top of a recording
 * desktop, so the clipboard is a plain string that the test can read and set. Control there
 * alternates: runToWait performs commands up to the next wait and returns its frame count, and the
 * test then supplies a frame and calls it again.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kit/app/Application.h"
#include "kit/app/InputScript.h"
#include "kit/render/Bitmap.h"
#include "kit/sys/RecordingDesktop.h"

namespace {

using kit::InputScript;
using Kind = InputScript::Kind;
using Command = InputScript::Command;

Command make(Kind kind, int line, int frames = 0, int x = 0, int y = 0, std::uint32_t keyCode = 0,
             std::string file = {}) {
    Command command;
    command.kind = kind;
    command.line = line;
    command.frames = frames;
    command.x = x;
    command.y = y;
    command.keyCode = keyCode;
    command.file = std::move(file);
    return command;
}

TEST(InputScript, readsEveryCommandWithItsLineAndSkipsBlanksAndComments) {
    std::string error;
    const auto script = InputScript::parse(
        "# start-up\n"
        "\n"
        "wait 120\n"
        "  down 10 20  \n"
        "wait 0\n"
        "move -5 30\r\n"
        "up 11 21\n"
        "tap 200 300\n"
        "key 27\n"
        "key 16777238\n"
        "close\n"
        "shot /tmp/a picture.png\n"
        "clipboard-save out.txt\n"
        "clipboard-load in.txt\n"
        "resize 800 600\n",
        error);
    ASSERT_TRUE(script) << error;
    const std::vector<Command> expected = {
        make(Kind::Wait, 3, 120),
        make(Kind::Down, 4, 0, 10, 20),
        make(Kind::Move, 6, 0, -5, 30),
        make(Kind::Up, 7, 0, 11, 21),
        // A tap is a press and a release, a frame after each.
        make(Kind::Down, 8, 0, 200, 300),
        make(Kind::Wait, 8, 1),
        make(Kind::Up, 8, 0, 200, 300),
        make(Kind::Wait, 8, 1),
        make(Kind::Key, 9, 0, 0, 0, 27),
        make(Kind::Key, 10, 0, 0, 0, 16777238),
        make(Kind::Close, 11),
        make(Kind::Shot, 12, 0, 0, 0, 0, "/tmp/a picture.png"),
        make(Kind::ClipboardSave, 13, 0, 0, 0, 0, "out.txt"),
        make(Kind::ClipboardLoad, 14, 0, 0, 0, 0, "in.txt"),
        make(Kind::Resize, 15, 0, 800, 600),
    };
    EXPECT_EQ(script->commands(), expected);
}

TEST(InputScript, refusesAnUnknownOrMalformedLineNamingIt) {
    // Malformed arguments are answered with what the command takes, while a well-formed key code
    // that no key has gets a reason of its own. A size of 0 is refused although pointer
    // coordinates may be negative.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"jump 3", "unknown command jump"},
        {"wait", "wait takes a frame count"},
        {"wait -1", "wait takes a frame count"},
        {"wait 1.5", "wait takes a frame count"},
        {"wait 3 4", "wait takes a frame count"},
        {"tap 10", "tap takes window coordinates X Y"},
        {"down 10 2x", "down takes window coordinates X Y"},
        {"move a b", "move takes window coordinates X Y"},
        {"up 1 2 3", "up takes window coordinates X Y"},
        {"key", "key takes a decimal key code"},
        {"key -1", "key takes a decimal key code"},
        {"key 500", "no key arrives as code 500"},
        {"close now", "close takes nothing"},
        {"resize 800", "resize takes a window size W H"},
        {"resize 0 600", "resize takes a window size W H"},
        {"shot", "shot takes a FILE"},
        {"clipboard-load   ", "clipboard-load takes a FILE"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The fault sits on the third line, after a comment and a good command.
        EXPECT_FALSE(InputScript::parse(std::string("# x\nwait 2\n") + c.line + "\nwait 1\n", error)) << c.line;
        // The whole message is compared, so one refused line stops the parse with a single reason,
        // and the good command after it changes nothing.
        EXPECT_EQ(error, std::string("script line 3: ") + c.reason) << c.line;
    }
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/pelk-script", error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // whatever follows the path is left open.
    EXPECT_EQ(error.rfind("cannot read the script /nonexistent/pelk-script", 0), 0u) << error;
}

class InputScriptRun : public ::testing::Test {
protected:
    // The recording desktop goes in before the application is built, and TearDown destroys the
    // application before putting the earlier desktop back, so the application lives wholly on the
    // recording one.
    void SetUp() override {
        previous = kit::Desktop::install(desktop);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("pelk-input-script-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        settings.opensWindow = false;
        app = std::make_unique<kit::Application>(settings);
    }
    void TearDown() override {
        app.reset();
        kit::Desktop::install(previous);
        std::filesystem::remove_all(folder);
    }
    // A failed EXPECT does not end the test, so an empty script is returned instead of
    // dereferencing a parse that gave nothing.
    InputScript parsed(const std::string& text) {
        std::string error;
        auto script = InputScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        return script ? *script : InputScript();
    }

    std::shared_ptr<kit::RecordingDesktop> desktop = std::make_shared<kit::RecordingDesktop>();
    std::shared_ptr<kit::Desktop> previous;
    std::filesystem::path folder;
    kit::Application::Settings settings;
    std::unique_ptr<kit::Application> app;
};

// The clipboard travels through files; a shot waits for a frame to keep, asked for at the wait before it.
TEST_F(InputScriptRun, handsOutEachWaitAndPerformsWhatLiesBetween) {
    const auto in = folder / "in.txt";
    const auto out = folder / "out.txt";
    std::ofstream(in) << "progress 42";
    InputScript script =
        parsed("clipboard-load " + in.string() + "\nwait 3\nshot " + (folder / "a.png").string() +
               "\nclipboard-save " + out.string() + "\nresize 300 200\nwait 2\n");
    const kit::Bitmap none;
    std::string error;
    // The stretch up to the first wait holds only the clipboard load. Once wait 3 has been handed
    // out, the next stretch contains the shot, and the answer turns true.
    EXPECT_FALSE(script.needsFrame());
    EXPECT_EQ(script.runToWait(*app, none, error), 3);
    EXPECT_EQ(desktop->clipboard, "progress 42");
    EXPECT_TRUE(script.needsFrame());
    // Changing the clipboard between the two calls proves that the save writes what is there when
    // it runs, not the text loaded earlier.
    desktop->clipboard = "exported";
    kit::Bitmap frame(2, 2);
    EXPECT_EQ(script.runToWait(*app, frame, error), 2) << error;
    EXPECT_TRUE(std::filesystem::exists(folder / "a.png"));
    EXPECT_EQ(app->windowWidth(), 300);
    EXPECT_EQ(app->windowHeight(), 200);
    std::ifstream saved(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "exported");
    EXPECT_TRUE(script.isAtEnd());
    // A finished script returns 0. That cannot be mistaken for a wait, since the parser drops
    // waits of 0 frames.
    EXPECT_EQ(script.runToWait(*app, frame, error), 0);
}

TEST_F(InputScriptRun, aCommandThatCannotBePerformedNamesItsLine) {
    const kit::Bitmap none;
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"shot " + (folder / "early.png").string(), "script line 1: no frame drawn yet"},
        {"wait 1\nclipboard-load " + (folder / "missing.txt").string(),
         "script line 2: cannot read "},
        // A folder in the way of the file.
        {"clipboard-save " + folder.string(), "script line 1: cannot write "},
    };
    for (const auto& c : cases) {
        InputScript script = parsed(c.text);
        std::string error;
        int waited = 0;
        // Steps over waits until the script ends or fails. The second case returns 1 for its wait
        // first and fails on the following call with -1.
        while ((waited = script.runToWait(*app, none, error)) > 0) {
        }
        EXPECT_EQ(waited, -1) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

}  // namespace
