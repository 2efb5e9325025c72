#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "kit/render/Bitmap.h"
#include "ProgramRun.h"
#include "../kit/sound/WavSamples.h"
#include "kit/storage/ByteWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace pelktest;

// The title square's cell (row, column) in window pixels, for a window 450 pixels wide showing 640 units.
std::pair<int, int> titleCell(int row, int column, double layoutHeight) {
    const double scale = layoutHeight / 2000 * 1.8 + 0.4;
    const double cell = 80 * scale;
    const double x = 320 + (column - 1.5) * cell;
    const double y = 0.2 * layoutHeight + (row - 1.5) * cell;
    const double pixelsPerUnit = 450.0 / 640;
    return {static_cast<int>(x * pixelsPerUnit), static_cast<int>(y * pixelsPerUnit)};
}

class PelkProgram : public ::testing::TestWithParam<int> {};

// Window heights that show 640 × 960 and 640 × 1136 layout units.
INSTANTIATE_TEST_SUITE_P(Screens, PelkProgram, ::testing::Values(675, 799),
                         [](const auto& info) { return "height" + std::to_string(info.param); });

TEST_P(PelkProgram, headlessRunGoesFromTheSplashThroughTheIntroToTheTitleAndExitsCleanly) {
    const int windowHeight = GetParam();
    const double layoutHeight = windowHeight == 675 ? 960 : 1136;
    const std::string tag = windowHeight == 675 ? "640x960" : "640x1136";
    const fs::path shots = PELK_SCREENSHOT_DIR;
    fs::create_directories(shots);
    const fs::path splash = shots / ("splash_" + tag + ".png");
    const fs::path intro = shots / ("intro_" + tag + ".png");
    const fs::path title = shots / ("title_" + tag + ".png");
    const fs::path folder = fs::temp_directory_path() / ("pelk-program-" + tag + "-" + std::to_string(::getpid()));

    // Frame 261 is 3.35 s into the intro, half of it; by frame 660 the menu has faded in.
    const ProgramRun run = runPelk("--headless --size 450x" + std::to_string(windowHeight) + " --frames 660 --capture 1 '" +
                                splash.string() + "' --capture 261 '" + intro.string() + "' --screenshot '" +
                                title.string() + "'",
                            folder);
    EXPECT_EQ(run.exitCode, 0) << excerpt(run.errors);
    EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos);
    EXPECT_EQ(run.errors.find("runtime error"), std::string::npos);
    fs::remove_all(folder);

    const auto splashShot = kit::Bitmap::load(splash.string());
    const auto introShot = kit::Bitmap::load(intro.string());
    const auto titleShot = kit::Bitmap::load(title.string());
    ASSERT_TRUE(splashShot && introShot && titleShot);
    ASSERT_EQ(titleShot->width(), 450);
    ASSERT_EQ(titleShot->height(), windowHeight);

    // The splash: the table, and the logo's paper a third of the way down, left of the middle.
    EXPECT_EQ(lookOf(splashShot->pixelAt(225, windowHeight * 2 / 3)), Look::Table);
    EXPECT_NE(lookOf(splashShot->pixelAt(225 - 90, windowHeight / 3 - 35)), Look::Table);

    // Half-way through the intro the first sheets lie at the title square's top left, yellow first.
    const double clipScale = 450.0 / 768;
    EXPECT_EQ(lookOf(introShot->pixelAt(static_cast<int>((384 - 187.5) * clipScale),
                                        static_cast<int>((260 - 187.5) * clipScale))),
              Look::Yellow);

    // The title page: the title square in its place over the table.
    const Look firstRow[] = {Look::Yellow, Look::Blue, Look::Red, Look::Green};
    for (int column = 0; column < 4; ++column) {
        const auto [x, y] = titleCell(0, column, layoutHeight);
        EXPECT_EQ(lookOf(titleShot->pixelAt(x, y)), firstRow[column])
            << "column " << column << " is " << nameOf(lookOf(titleShot->pixelAt(x, y)));
    }
    const auto [bottomX, bottomY] = titleCell(3, 3, layoutHeight);
    EXPECT_EQ(lookOf(titleShot->pixelAt(bottomX, bottomY)), Look::Red);
    // The cream Classic button and the golden Premium button below it, left of their labels, on the table.
    const double classicY = windowHeight == 675 ? 0.551 : 0.597;
    const double premiumY = windowHeight == 675 ? 0.73 : 0.737;
    EXPECT_EQ(lookOf(titleShot->pixelAt(135, static_cast<int>(windowHeight * classicY))), Look::Cream);
    EXPECT_EQ(lookOf(titleShot->pixelAt(135, static_cast<int>(windowHeight * premiumY))), Look::Yellow);
    EXPECT_EQ(lookOf(titleShot->pixelAt(20, static_cast<int>(windowHeight * 0.45))), Look::Table);
}

TEST(PelkProgramOptions, anUnknownOptionIsRefusedWithoutOpeningAWindow) {
    const fs::path folder = fs::temp_directory_path() / ("pelk-program-options-" + std::to_string(::getpid()));
    const ProgramRun unknown = runPelk("--fly", folder);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.errors.find("unknown option --fly"), std::string::npos);
    const ProgramRun noFrames = runPelk("--headless", folder);
    EXPECT_EQ(noFrames.exitCode, 2);
    EXPECT_NE(noFrames.errors.find("--headless needs --frames N"), std::string::npos);
    const ProgramRun windowedRecording = runPelk("--audio-file mix.wav", folder);
    EXPECT_EQ(windowedRecording.exitCode, 2);
    EXPECT_NE(windowedRecording.errors.find("--audio-file needs --headless"), std::string::npos);

    // Each bad argument is named before a window opens; "--frames abc" ran no frames, a folder as the screenshot
    // ran the whole session and then exited 1 without a word.
    const std::pair<const char*, const char*> refused[] = {
        {"--headless --frames abc", "pelk: --frames takes a whole number of frames, 0 to 2147483647"},
        {"--headless --frames 99999999999", "pelk: --frames takes a whole number of frames"},
        {"--headless --frames 10 --capture 5", "pelk: --capture takes FRAME FILE"},
        {"--headless --frames 10 --capture 0 shot.png", "pelk: --capture takes a frame from 1, not 0"},
        {"--headless --frames 10 --screenshot /tmp", "pelk: --screenshot: /tmp is a folder"},
        {"--headless --frames 10 --screenshot /nowhere/shot.png", "pelk: --screenshot: the folder /nowhere of"},
    };
    for (const auto& [arguments, line] : refused) {
        SCOPED_TRACE(arguments);
        const ProgramRun run = runPelk(arguments, folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find(line), std::string::npos) << excerpt(run.errors);
        EXPECT_EQ(run.errors.find("resizing"), std::string::npos) << "the game started";
    }
    fs::remove_all(folder);
}

// A script beside the run's folders (which a first start clears).
fs::path writeScript(const fs::path& folder, const std::string& text) {
    const fs::path path = folder.string() + "-script.txt";
    std::ofstream(path) << text;
    return path;
}

// A tap on the title page's Classic button scrolls to stage A's page: the first puzzle's thumbnail at the top
// left, blue over red, and the table where the button was. A quick drag back, 340 pixels in three mouse events a
// tenth of a second apart, pages back to the title page as a smooth drag does.
TEST(PelkProgramScript, aTapOnClassicOpensTheFirstStagePageAndAQuickDragPagesBack) {
    const fs::path folder = fs::temp_directory_path() / ("pelk-program-script-" + std::to_string(::getpid()));
    const fs::path shots = PELK_SCREENSHOT_DIR;
    fs::create_directories(shots);
    const fs::path title = shots / "script_title_640x960.png";
    const fs::path stage = shots / "script_stage_640x960.png";
    const fs::path back = shots / "script_dragged_back_640x960.png";
    // Classic is the cream button under the title square, 0.551 of the height down in a 450 × 675 window.
    const fs::path script = writeScript(folder, "# the title page has faded in by frame 660\n"
                                                "wait 660\n"
                                                "shot " + title.string() + "\n"
                                                "tap 225 372\n"
                                                "wait 120\n"
                                                "shot " + stage.string() + "\n"
                                                "down 50 400\nwait 6\nmove 220 400\nwait 6\nmove 390 400\nwait 6\n"
                                                "up 390 400\nwait 120\n"
                                                "shot " + back.string() + "\n");
    const ProgramRun run = runPelk("--headless --size 450x675 --frames 960 --script '" + script.string() + "'", folder);
    EXPECT_EQ(run.exitCode, 0) << excerpt(run.errors);
    EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos);
    fs::remove_all(folder);
    fs::remove(script);

    const auto before = kit::Bitmap::load(title.string());
    const auto after = kit::Bitmap::load(stage.string());
    ASSERT_TRUE(before && after);
    EXPECT_EQ(lookOf(before->pixelAt(135, 372)), Look::Cream);
    EXPECT_EQ(lookOf(after->pixelAt(135, 372)), Look::Table) << nameOf(lookOf(after->pixelAt(135, 372)));
    EXPECT_EQ(lookOf(after->pixelAt(112, 60)), Look::Blue) << nameOf(lookOf(after->pixelAt(112, 60)));
    EXPECT_EQ(lookOf(after->pixelAt(112, 120)), Look::Red) << nameOf(lookOf(after->pixelAt(112, 120)));
    const auto dragged = kit::Bitmap::load(back.string());
    ASSERT_TRUE(dragged);
    EXPECT_EQ(lookOf(dragged->pixelAt(135, 372)), Look::Cream) << nameOf(lookOf(dragged->pixelAt(135, 372)));
}

// A script line the program cannot read ends it before any window, naming the line.
TEST(PelkProgramScript, aMalformedScriptIsRefusedBeforeAWindowOpens) {
    const fs::path folder = fs::temp_directory_path() / ("pelk-program-bad-script-" + std::to_string(::getpid()));
    const fs::path script = writeScript(folder, "wait 10\n\ntap 10\n");
    const ProgramRun run = runPelk("--headless --frames 100 --script '" + script.string() + "'", folder);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("pelk: script line 3: tap takes window coordinates X Y"), std::string::npos) << run.errors;
    // Nothing of the game ran: it made no storage.
    EXPECT_FALSE(fs::exists(folder / "storage"));
    fs::remove_all(folder);
    fs::remove(script);
}

// The mix of a session where the music, the buttons and the rewards overlap: the title page, Classic, the tutorial
// solved (its grid folds, the fold-down, the result sticker and the landing). Before the mix had headroom this
// run wrote 142 samples at full scale, around the Classic button and the rewards.
TEST(PelkProgramAudio, aSessionOfOverlappingMusicButtonsAndRewardsRecordsNoSampleAtFullScale) {
    const fs::path folder = fs::temp_directory_path() / ("pelk-program-audio-" + std::to_string(::getpid()));
    const fs::path mix = folder.string() + "-mix.wav";
    const fs::path script = writeScript(folder, "wait 700\n"
                                                "# Classic, then the tutorial: its one colour, then the other half\n"
                                                "tap 320 528\n"
                                                "wait 90\n"
                                                "tap 160 125\n"
                                                "wait 100\n"
                                                "tap 585 760\n"
                                                "wait 20\n"
                                                "tap 265 200\n"
                                                "wait 420\n");
    const ProgramRun run = runPelk("--headless --size 640x960 --frames 1340 --script '" + script.string() +
                                       "' --audio-file '" + mix.string() + "'",
                                   folder);
    EXPECT_EQ(run.exitCode, 0) << excerpt(run.errors);
    const auto samples = kittest::readWavSamples(mix.string());
    fs::remove_all(folder);
    fs::remove(script);
    fs::remove(mix);

    const auto at = [](double seconds) { return static_cast<std::size_t>(seconds * 44100) * 2; };
    ASSERT_EQ(samples.size(), at(1340 / 60.0));
    EXPECT_EQ(kittest::countFullScale(samples), 0);
    // The music alone on the title page, measured at -17.6 dB before the mix had headroom.
    EXPECT_NEAR(kittest::rmsDecibels(samples, at(1.5), at(12.5)), -17.6, 3);
    // The rewards are as loud as ever: the limiter holds only their peaks.
    EXPECT_GT(kittest::rmsDecibels(samples, at(18.5), at(19)), -13);
}

// What a hibernation with a puzzle open leaves: the resume record in the cache and the progress file that names
// its id. As written by default, the two-sides puzzle, two moves in: its left half (columns 0 to 7) colour 3, its
// right half colour 1.
struct Hibernation {
    int version = 2;
    std::string puzzle = "SAL1_TwoSides";
    int turns = 2;
    int leftColour = 3;
};

void writeHibernation(const fs::path& folder, const Hibernation& left = {}) {
    constexpr std::int32_t RESUME_ID = 424242;
    kit::ByteWriter resume;
    resume.writeShort(static_cast<std::int16_t>(left.version));
    resume.writeInt(RESUME_ID);
    resume.writeUTF(left.puzzle);
    resume.writeInt(left.turns);
    for (int cell = 0; cell < 160; ++cell) resume.writeInt(cell % 16 < 8 ? left.leftColour : 1);
    resume.writeInt(12345);
    kit::ByteWriter progress;
    progress.writeShort(4);
    progress.writeInt(2);
    progress.writeInt(0);
    progress.writeBoolean(false);
    progress.writeByte(0);
    progress.writeByte(0);
    progress.writeInt(20454);
    progress.writeInt(RESUME_ID);
    progress.writeBoolean(false);
    const auto write = [](const fs::path& path, std::vector<std::uint8_t> bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(folder / "cache" / "PELK" / "resume", resume.takeBytes());
    write(folder / "storage" / "PELK" / "progress" / "PELK_1767225600123", progress.takeBytes());
}

// A start after a hibernation with a puzzle open shows that puzzle as it was left, once the cover has faded.
TEST(PelkProgramResume, aStartAfterAHibernationShowsThePuzzleLeftOpen) {
    const fs::path folder = fs::temp_directory_path() / ("pelk-program-resume-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    writeHibernation(folder);
    const fs::path shot = fs::path(PELK_SCREENSHOT_DIR) / "resumed_640x960.png";
    fs::create_directories(shot.parent_path());
    const ProgramRun run = runPelk("--headless --size 450x675 --frames 900 --screenshot '" + shot.string() + "'",
                                   folder, false);
    EXPECT_EQ(run.exitCode, 0) << excerpt(run.errors);
    EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos);
    fs::remove_all(folder);

    const auto picture = kit::Bitmap::load(shot.string());
    ASSERT_TRUE(picture);
    // The grid shows turned: its right half (colour 1, red) at the top of the screen, its left half (colour 3,
    // yellow) below it.
    EXPECT_EQ(lookOf(picture->pixelAt(180, 135)), Look::Red) << nameOf(lookOf(picture->pixelAt(180, 135)));
    EXPECT_EQ(lookOf(picture->pixelAt(180, 400)), Look::Yellow) << nameOf(lookOf(picture->pixelAt(180, 400)));
}

// A record that does not fit is no record: the start names why in one line and shows the title page.
TEST(PelkProgramResume, aRecordThatDoesNotFitIsRefusedWithOneLineAndTheMenuStarts) {
    struct Case {
        Hibernation left;
        const char* line;
    };
    const Case cases[] = {
        {{9, "SAL1_TwoSides", 2, 3}, "[Platform] resume record refused: version 9 is not one of 1 to 2"},
        {{2, "SAL1_TwoSides", 2147483647, 3}, "[Table] resume record refused: 2147483647 moves are not 0 to 255"},
        {{2, "SAL1_TwoSides", 2, 4},
         "[Table] resume record refused: cell 0 holds 4 where the puzzle takes a colour from 1 to 3"},
        {{2, "SCL1_Rings1", 2, 3}, "[Table] resume record refused: puzzle SCL1_Rings1 is in the locked stage C"},
    };
    const fs::path folder = fs::temp_directory_path() / ("pelk-program-bad-resume-" + std::to_string(::getpid()));
    const fs::path shot = fs::path(PELK_SCREENSHOT_DIR) / "refused_resume_640x960.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        fs::remove_all(folder);
        writeHibernation(folder, c.left);
        const ProgramRun run = runPelk("--headless --size 450x675 --frames 700 --screenshot '" + shot.string() + "'",
                                       folder, false);
        EXPECT_EQ(run.exitCode, 0) << excerpt(run.errors);
        EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << excerpt(run.errors);
        EXPECT_NE(run.errors.find(std::string(c.line) + "\n"), std::string::npos) << excerpt(run.errors);
        EXPECT_EQ(run.errors.find("resume record refused"), run.errors.rfind("resume record refused"));
        const auto picture = kit::Bitmap::load(shot.string());
        ASSERT_TRUE(picture);
        // The title page's cream Classic button, where a resumed puzzle would show its grid.
        EXPECT_EQ(lookOf(picture->pixelAt(135, 372)), Look::Cream) << nameOf(lookOf(picture->pixelAt(135, 372)));
    }
    fs::remove_all(folder);
}

}  // namespace
