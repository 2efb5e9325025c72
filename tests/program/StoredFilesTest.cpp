#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "game/data/CommandChecksum.h"
#include "kit/storage/ByteWriter.h"
#include "kit/storage/LocalFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace pelktest;

// Stage A's bests as stored: each at or above its puzzle's gold.
const std::vector<int> BESTS = {2, 3, 4, 5, 6, 7, 8, 9, 10};
const std::string BESTS_TEXT = "cmd.save:s.A:2:3:4:5:6:7:8:9:10";

std::vector<std::uint8_t> progressFile(const std::vector<std::pair<std::string, std::vector<int>>>& stages) {
    kit::ByteWriter writer;
    writer.writeShort(4);
    writer.writeInt(40);
    writer.writeInt(0);
    writer.writeBoolean(false);
    writer.writeByte(0);
    writer.writeByte(static_cast<int>(stages.size()));
    for (const auto& [name, bests] : stages) {
        writer.writeUTF(name);
        for (std::size_t slot = 0; slot < 9; ++slot) {
            writer.writeByte(slot < bests.size() ? bests[slot] : 0);
            writer.writeByte(0);
        }
    }
    writer.writeInt(20000);
    writer.writeInt(0);
    writer.writeBoolean(false);
    return writer.takeBytes();
}

std::string signedCommand(const std::string& command) {
    return "pelk://" + command + "*" + pelk::CommandChecksum::of(command);
}

struct Case {
    const char* name;
    // Damages or replaces one file below the run's folder, beside a good progress file holding BESTS.
    std::function<void(const fs::path& storage, const fs::path& documents)> damage;
    const char* refusal;
    // The bests the game's own export reports afterwards.
    std::string bests = BESTS_TEXT;
};

void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(kit::LocalFiles::write(path, bytes));
}

// Each case starts the game over storage with one file damaged or replaced, and has it export its progress: the
// bests read back through the game's own reader are the stored ones, nothing below gold, the run ends, and the
// refusal is logged.
TEST(StoredFiles, eachDamagedOrReplacedFileIsRefusedWithALineAndTheBestsAreKept) {
    const std::vector<int> belowGold = {2, 3, 4, 5, 1};  // SAL5_Frame's gold is 3
    const Case cases[] = {
        {"options as a FIFO", [](const fs::path& s, const fs::path&) { ::mkfifo((s / "PELK/options").c_str(), 0600); },
         "Option load error: refused"},
        {"options linked to /dev/zero",
         [](const fs::path& s, const fs::path&) { fs::create_symlink("/dev/zero", s / "PELK/options"); },
         "it is a device, not a regular file; the options keep their defaults in memory and the file is kept"},
        {"newest progress file a FIFO",
         [](const fs::path& s, const fs::path&) { ::mkfifo((s / "PELK/progress/PELK_1767225600001").c_str(), 0600); },
         "Data load error: refused"},
        {"newest progress file with a best below gold",
         [&](const fs::path& s, const fs::path&) {
             write(s / "PELK/progress/PELK_1767225600001", progressFile({{"A", belowGold}}));
         },
         "is below its gold 3"},
        {"the only progress file unreadable",
         [](const fs::path& s, const fs::path&) {
             fs::remove(s / "PELK/progress/PELK_1767225600000");
             fs::create_symlink("/dev/zero", s / "PELK/progress/PELK_1767225600000");
         },
         "none of the 1 progress files could be read", "cmd.save"},
        {"a link loop in the player's folder",
         [](const fs::path&, const fs::path& d) {
             fs::create_directories(d / "PELK/puzzles/sub");
             fs::create_symlink(d / "PELK/puzzles", d / "PELK/puzzles/sub/loop");
         },
         "a folder already read"},
        {"a picture of 16000 x 16000 in the player's folder",
         [](const fs::path&, const fs::path& d) {
             const std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x3e\x80\0\0\x3e\x80\x08\x06\0\0\0\0\0\0\0", 33);
             write(d / "PELK/puzzles/Huge.png", std::vector<std::uint8_t>(header.begin(), header.end()));
         },
         "its picture of 16000 x 16000 is larger than any the game ships"},
    };
    const fs::path root = fs::temp_directory_path() / ("pelk-stored-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        const fs::path storage = root / "storage";
        write(storage / "PELK/progress/PELK_1767225600000", progressFile({{"A", BESTS}}));
        c.damage(storage, root / "documents");
        const ProgramRun run = runPelk("--headless --frames 90 '" + signedCommand("cmd.send") + "'", root, false);
        EXPECT_EQ(run.exitCode, 0) << excerpt(run.errors);
        EXPECT_NE(run.errors.find(c.refusal), std::string::npos) << excerpt(run.errors);
        EXPECT_NE(run.errors.find("done save: " + c.bests + "\n"), std::string::npos) << excerpt(run.errors);
        EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos);
        EXPECT_EQ(run.errors.find("runtime error"), std::string::npos);
    }
    fs::remove_all(root);
}

// A stage the assets lack (its file failed to load) keeps its progress through saves, and an import below gold is
// refused.
TEST(StoredFiles, aStageTheAssetsLackKeepsItsBlockAndAnImportBelowGoldIsRefused) {
    const fs::path root = fs::temp_directory_path() / ("pelk-stored-lost-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path progress = root / "storage/PELK/progress";
    write(progress / "PELK_1767225600000", progressFile({{"A", BESTS}, {"Lost", {7, 8}}}));
    const ProgramRun save =
        runPelk("--headless --frames 90 '" + signedCommand("cmd.save:s.A:1:1:1:1:1") + "'", root, false);
    EXPECT_EQ(save.exitCode, 0) << excerpt(save.errors);
    EXPECT_NE(save.errors.find("[GameState] import refused for SAL3_Stripes: 1 moves is below its gold 2"), std::string::npos);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(progress)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 2u);
    std::sort(files.begin(), files.end());
    const auto newest = kit::LocalFiles::read(files.back());
    ASSERT_TRUE(newest);
    const std::string text(newest->begin(), newest->end());
    const std::string lost = std::string("\0\x04Lost\x07\0\x08\0", 10);
    EXPECT_NE(text.find(lost), std::string::npos);
    const ProgramRun send = runPelk("--headless --frames 90 '" + signedCommand("cmd.send") + "'", root, false);
    // The first two have gold 1; the next three refused the 1 below their golds.
    EXPECT_NE(send.errors.find("done save: cmd.save:s.A:1:1:4:5:6:7:8:9:10\n"), std::string::npos) << excerpt(send.errors);
    fs::remove_all(root);
}

}  // namespace
