/*
 * Gives progress tests a small world in memory: stages, puzzles, a completion list, a clock that
 * stands still and a platform that only notes what it is asked. Building a ProgressWorld clears
 * the process-wide stores and game state and points the puzzle source and the wall clock at its
 * own members; its destructor takes them away again. A test then adds stages and names those that
 * count for completion. The platform is separate, so a test installs and uninstalls it by itself.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/Platform.h"
#include "game/data/CompletionData.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/data/ResumeData.h"
#include "game/data/StageData.h"
#include "game/model/GameState.h"
#include "kit/storage/KeyValueStore.h"
#include "kit/storage/TemporaryFolders.h"
#include "kit/time/WallClock.h"

namespace progress_test {

// A platform that records what the progress store asks of it instead of touching files.
class RecordingPlatform : public pelk::Platform {
public:
    // The private constructor makes this the only way to get one, and make_shared could not reach
    // it. The reference is good while the platform stays installed.
    static RecordingPlatform& installNew() {
        std::shared_ptr<RecordingPlatform> platform(new RecordingPlatform());
        install(platform);
        return *platform;
    }
    static void uninstall() { install(nullptr); }

    void submitAchievment(const std::string& name, double, bool, bool) override { submitted.push_back(name); }
    // A refused save leaves no entry, so savedFiles holds successful saves only.
    bool saveBytes(const Bytes& bytes) override {
        if (!saveSucceeds) return false;
        savedFiles.push_back(bytes);
        return true;
    }
    void saveAchievementBytes(const Bytes& bytes) override { achievementFiles.push_back(bytes); }
    void saveOptions() override { ++optionsSaves; }
    // Calls back before it returns, so nothing has to be waited for.
    void loadSave(std::function<void()> onLoaded) override {
        ++loadSaveCalls;
        if (onLoaded) onLoaded();
    }
    // Gives null for an id that was not put into resumes.
    std::shared_ptr<pelk::ResumeData> loadResume(std::int32_t id) override {
        auto found = resumes.find(id);
        return found == resumes.end() ? nullptr : found->second;
    }

    std::vector<std::string> submitted;
    std::vector<Bytes> savedFiles;
    std::vector<Bytes> achievementFiles;
    std::map<std::int32_t, std::shared_ptr<pelk::ResumeData>> resumes;
    bool saveSucceeds = true;
    int optionsSaves = 0;
    int loadSaveCalls = 0;

private:
    RecordingPlatform() = default;
};

// Stages and puzzles as the asset manager would hand them over: stage S holds puzzles "S1", "S2", ... with gold 3
// and silver 4. Storage folders of its own and a calendar clock held at `now`. Puts everything back when it goes.
class ProgressWorld {
public:
    // 123 ms past midnight UTC, as 20454 * 86400 = 1767225600 s. Adding 86400000 to `now` moves on
    // by one day.
    static constexpr std::int64_t NOW_MS = 1'767'225'600'123;  // 2026-01-01, day 20454

    ProgressWorld() {
        kit::KeyValueStore::forgetAll();
        pelk::GameState::resetInstance();
        pelk::PuzzleLister::instance().clear();
        pelk::GameState::completionData = nullptr;
        // Looks the name up at each call, so puzzles added later are found; an unknown name gives
        // null.
        pelk::GameState::setPuzzleSource([this](const std::string& name) -> std::shared_ptr<const pelk::PuzzleData> {
            auto found = puzzles.find(name);
            return found == puzzles.end() ? nullptr : found->second;
        });
        // Reads `now` at each call, so a test moves time by assigning to it.
        _previousClock = kit::WallClock::setSource([this] { return now; });
    }
    ~ProgressWorld() {
        // The clock and puzzle sources point into this object, so both are replaced here, before
        // the members are destroyed.
        kit::WallClock::setSource(_previousClock);
        pelk::GameState::setPuzzleSource(nullptr);
        pelk::GameState::completionData = nullptr;
        pelk::PuzzleLister::instance().clear();
        pelk::GameState::resetInstance();
        kit::KeyValueStore::forgetAll();
    }
    // A copy would leave those sources reading the first object.
    ProgressWorld(const ProgressWorld&) = delete;
    ProgressWorld& operator=(const ProgressWorld&) = delete;

    // Puzzle numbers start at 1: "A" with nine puzzles gives A1 to A9. The stage keeps only names;
    // the data goes into `puzzles`, where a repeated name replaces the earlier entry.
    void addStage(const std::string& name, double order, int puzzleCount = 9) {
        auto stage = std::make_shared<pelk::StageData>();
        stage->name = name;
        stage->order = order;
        for (int i = 1; i <= puzzleCount; ++i) {
            const std::string puzzle = name + std::to_string(i);
            stage->puzzles.push_back(puzzle);
            auto data = std::make_shared<pelk::PuzzleData>();
            data->name = puzzle;
            data->gold = 3;
            data->silver = 4;
            puzzles[puzzle] = data;
        }
        pelk::PuzzleLister::instance().addStageData(stage);
    }
    // Replaces the whole list. A stage added without being named here does not appear in the
    // completion data.
    void setCompletion(std::vector<std::string> stageNames) {
        auto completion = std::make_shared<pelk::CompletionData>();
        completion->stageNames = std::move(stageNames);
        pelk::GameState::completionData = completion;
    }
    // The shipped layout: eight stages of nine, all counted.
    void addShippedStages() {
        const std::vector<std::string> names = {"A", "B", "C", "D", "E", "5C1", "Pat1", "Conv"};
        // Orders run from 1 to 8, with 72 puzzles in all.
        for (std::size_t i = 0; i < names.size(); ++i) addStage(names[i], static_cast<double>(i + 1));
        setCompletion(names);
    }

    kittest::TemporaryFolders folders;
    std::map<std::string, std::shared_ptr<pelk::PuzzleData>> puzzles;
    std::int64_t now = NOW_MS;

private:
    kit::WallClock::Source _previousClock;
};

}  // namespace progress_test
