#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/data/CommandChecksum.h"
#include "game/data/PuzzleData.h"
#include "kit/storage/LocalFiles.h"
#include "kit/xml/XmlDocument.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Stage A holds nine puzzles; the launch command's counts go to them in order.
constexpr int PUZZLES = 9;
// Frames of a headless run: the stored files are read and the command has run by frame 60.
constexpr const char* FRAMES = "90";

struct Folders {
    fs::path root;
    // Each kind of run keeps its own log, so that a failure shows both the killed run and the start after it.
    fs::path log(const std::string& run) const { return root / (run + ".log"); }
};

// The gold of each of stage A's puzzles, as shipped: a count below it is refused, so no command gives one.
kit::XmlDocument shippedFile(const fs::path& relative) {
    const auto bytes = kit::LocalFiles::read(fs::path(PELK_SOURCE_DIR) / "assets/puzzles" / relative);
    return kit::XmlDocument::parse(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
}

std::vector<int> stageAGolds() {
    const auto stage = shippedFile("A.xml");
    std::vector<int> golds;
    for (const auto& puzzle : stage.root().children("Puzzle")) {
        pelk::PuzzleData data;
        const auto file = shippedFile(fs::path("A") / (puzzle.attributeText("name") + ".xml"));
        golds.push_back(data.initWithXML(file.root()) ? data.gold : 1);
    }
    return golds;
}

std::string signedCommand(const std::string& command) {
    return std::string("pelk://") + command + "*" + pelk::CommandChecksum::of(command);
}

// Starts the program over the folders' storage with the launch command; stderr goes to the folders' log.
pid_t startPelk(const Folders& folders, const std::string& run, const std::string& launchCommand) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    // Mesa's offscreen path leaks a little at exit, outside our code.
    environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    environment.push_back("PELK_STORAGE_DIR=" + (folders.root / "storage").string());
    environment.push_back("PELK_CACHE_DIR=" + (folders.root / "cache").string());
    environment.push_back("PELK_DOCUMENTS_DIR=" + (folders.root / "documents").string());
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> arguments = {PELK_PROGRAM, "--headless", "--frames", FRAMES, launchCommand};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, folders.log(run).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, PELK_PROGRAM, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string readLog(const Folders& folders, const std::string& run) {
    std::ifstream in(folders.log(run));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string tail(const std::string& text) { return text.substr(text.size() > 3000 ? text.size() - 3000 : 0); }

// Stage A's best counts as the progress export of a start reports them (0 for unsolved); empty when the start
// reported none.
std::optional<std::vector<int>> stageABests(const std::string& log) {
    const std::string marker = "done save: cmd.save";
    const auto line = log.find(marker);
    if (line == std::string::npos) return std::nullopt;
    const std::string text = log.substr(line + marker.size(), log.find('\n', line) - line - marker.size());
    std::vector<int> bests(PUZZLES, 0);
    const auto stage = text.find(":s.A:");
    if (stage == std::string::npos) return bests;
    std::stringstream items(text.substr(stage + 5));
    std::string item;
    for (int i = 0; i < PUZZLES && std::getline(items, item, ':'); ++i) bests[i] = std::atoi(item.c_str());
    return bests;
}

// Starts the program repeatedly over one storage folder with a command that records new best counts and saves,
// kills it with SIGKILL at a random moment, and starts it again to read the store back: every start must read
// it, no best it once read may come back worse, and every best of a run that ended by itself must be there.
// Six rounds keep the CI run near 30 s; PELK_KILL_ROUNDS=200 gives the long run.
TEST(ProgressUnderKill, everyStartAfterAKillReadsAConsistentStoreAndLosesNoConfirmedBest) {
    const char* roundsText = std::getenv("PELK_KILL_ROUNDS");
    const int rounds = roundsText != nullptr ? std::max(1, std::atoi(roundsText)) : 6;
    const unsigned seed = static_cast<unsigned>(std::random_device{}());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    Folders folders{fs::temp_directory_path() / ("pelk-kill-" + std::to_string(::getpid()))};
    fs::remove_all(folders.root);
    fs::create_directories(folders.root);
    const std::string send = signedCommand("cmd.send");

    // A whole run, timed, sets the range of the kill moments.
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = startPelk(folders, "start", send);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tail(readLog(folders, "start"));
    const auto wholeRun = std::chrono::steady_clock::now() - started;
    const int wholeRunMilliseconds =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wholeRun).count());

    const std::vector<int> golds = stageAGolds();
    ASSERT_EQ(golds.size(), static_cast<std::size_t>(PUZZLES));
    std::vector<int> confirmed(PUZZLES, 0);  // best that a run ending by itself wrote, 0 for none
    std::vector<std::vector<int>> attempted(PUZZLES);
    std::vector<int> lastRead(PUZZLES, 0);
    int kills = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<int> counts(PUZZLES);
        std::string command = "cmd.save:s.A";
        for (int i = 0; i < PUZZLES; ++i) {
            counts[i] = std::uniform_int_distribution<int>(golds[i], 200)(random);
            attempted[i].push_back(counts[i]);
            command += ":" + std::to_string(counts[i]);
        }
        pid = startPelk(folders, "save", signedCommand(command));
        ASSERT_GT(pid, 0);
        // Real time is the point here: the kill must land anywhere in the run, the save included.
        const int killAt = std::uniform_int_distribution<int>(0, wholeRunMilliseconds)(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(killAt));
        const bool isKilled = ::kill(pid, SIGKILL) == 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (WIFEXITED(status)) {
            const std::string log = readLog(folders, "save");
            ASSERT_EQ(WEXITSTATUS(status), 0) << tail(log);
            ASSERT_NE(log.find("setting puzzle name"), std::string::npos) << "the command never ran\n" << tail(log);
            for (int i = 0; i < PUZZLES; ++i) {
                confirmed[i] = confirmed[i] == 0 ? counts[i] : std::min(confirmed[i], counts[i]);
            }
        } else {
            kills += isKilled ? 1 : 0;
        }

        pid = startPelk(folders, "start", send);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const std::string log = readLog(folders, "start");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tail(log);
        EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << tail(log);
        EXPECT_EQ(log.find("runtime error"), std::string::npos) << tail(log);
        const auto bests = stageABests(log);
        ASSERT_TRUE(bests) << "the start reported no progress\n" << tail(log);
        for (int i = 0; i < PUZZLES; ++i) {
            SCOPED_TRACE("puzzle " + std::to_string(i + 1));
            const int best = (*bests)[i];
            if (confirmed[i] != 0) {
                EXPECT_NE(best, 0);
                EXPECT_LE(best, confirmed[i]);
            }
            if (lastRead[i] != 0) {
                EXPECT_NE(best, 0);
                EXPECT_LE(best, lastRead[i]);
            }
            // Nothing the store reads is made up: a best is one of the counts a command gave.
            if (best != 0) {
                EXPECT_NE(std::find(attempted[i].begin(), attempted[i].end(), best), attempted[i].end())
                    << "best " << best << " was never given";
            }
            lastRead[i] = best;
        }
        if (::testing::Test::HasFailure()) break;
    }
    std::printf("%d of %d runs killed, a whole run %d ms\n", kills, rounds, wholeRunMilliseconds);
    if (::testing::Test::HasFailure()) {
        std::printf("storage and logs kept in %s\n", folders.root.c_str());
    } else {
        fs::remove_all(folders.root);
    }
}

}  // namespace
