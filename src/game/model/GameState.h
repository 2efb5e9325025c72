#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/events/EventDispatcher.h"

namespace pelk {

class CompletionData;
class PuzzleData;
class ResumeData;

// The progress store: best results, hints revealed, totals, reported achievements, the completion percentage,
// the options and the interrupted puzzle. Decides what is stored and when; the platform layer names and writes
// the files. The one instance is made on first use and lives for the whole run.
class GameState : public kit::EventDispatcher {
public:
    using Bytes = std::vector<std::uint8_t>;
    // How the store finds a puzzle record by name; the asset manager installs it when it exists.
    using PuzzleSource = std::function<std::shared_ptr<const PuzzleData>(const std::string& name)>;

    static constexpr int SAVE_VERSION = 4;
    static constexpr int ACHIEVEMENTS_VERSION = 1;
    static constexpr int SLOTS_PER_STAGE = 9;
    // A progress slot holds one unsigned byte: the store keeps no larger best, so that a restart reads back what
    // it held.
    static constexpr int MAX_BEST = 255;
    static constexpr const char* KEY_VALUE_STORE = "pelk";

    static GameState& instance();
    // Replaces the store with a fresh one, as at start; for tests.
    static void resetInstance();

    // Set by the asset manager when it reads the completion list.
    static inline std::shared_ptr<const CompletionData> completionData;
    static void setPuzzleSource(PuzzleSource source);

    // Reads the options through the platform layer, then calls onFunc.
    static void load(const std::function<void()>& onFunc);
    // The puzzle data is in place: saving opens and the progress files are read; a waiting launch command runs
    // once the last of them has been read.
    void setLoadedPuzzles();
    template <typename Map>
    static int countKeys(const Map& map) {
        return static_cast<int>(map.size());
    }

    bool enabledMusic() const { return _enabledMusic; }
    bool enabledSoundFX() const { return _enabledSoundFX; }
    bool enabledGameMusic() const { return _enabledGameMusic; }
    bool startFullscreen() const { return _startFullscreen; }
    bool voteDone() const { return _voteDone; }
    void setEnabledMusic(bool value, bool shouldSave = true);
    void setEnabledSoundFX(bool value, bool shouldSave = true);
    void setEnabledGameMusic(bool value, bool shouldSave = true);
    void setStartFullscreen(bool value, bool shouldSave = true);
    void setVoteDone(bool value, bool shouldSave = true);

    // The best move count, 0 when unsolved.
    int isLevelDone(const std::string& name) const;
    bool isLevelPassed(const std::string& name) const;
    bool isLevelPerfect(const std::string& name) const;
    bool isStageDone(const std::string& stage);
    bool isStagePerfect(const std::string& stage);
    void setLevelDone(const std::string& name, int score, bool shouldSave = true);

    // Play time of this run only; never stored.
    void addLevelTime(const std::string& name, int milliseconds, bool shouldSave = true);
    void setLevelTime(const std::string& name, int milliseconds);
    int getTotalLevelTime(const std::string& name) const;

    int getHintsPurchased(const std::string& name) const;
    void setHintsPurchased(const std::string& name, int count, bool shouldSave = true);

    void setTurns(int turns, bool shouldSave = true);
    int getTurns() const { return _totalTurns; }
    void addTurns(int count, bool shouldSave = true);
    void setPerfects(int count);
    int getPerfects() const { return _totalPerfect; }
    void addPerfect(int count) { setPerfects(getPerfects() + count); }

    void submitAchievment(const std::string& name, double value, bool banner, bool shouldSave = true);
    void submitAchievementStageDone(const std::string& stage);
    void submitAchievementStagePerfect(const std::string& stage);
    static std::string submitAchievementStageString(const std::string& stage);
    bool getAchievementAlreadyReported(const std::string& name) const;
    void setAchievementAlreadyReported(const std::string& name, bool shouldSave = true);
    void checkAchievements();

    void calcPercentComplete();
    double percentageComplete = 0;

    // True only when a new progress file is in place.
    bool save();
    void saveToResume(const ResumeData& resume);

    // Builds the progress stream and has the platform layer write it; true when it was written.
    bool saveBytes();
    // Applies one stored progress file; true when its version is one this reader knows. Throws
    // kit::EndOfStreamError for a file cut short and std::runtime_error for a best below its puzzle's gold,
    // keeping what it applied before. The blocks of stages the assets lack are kept and written back.
    bool loadBytes(const Bytes& bytes, bool latestSave = true);
    void saveAchievementBytes();

    // The progress stream of the current state, as saveBytes writes it.
    Bytes buildSaveBytes() const;
    Bytes buildAchievementBytes() const;

    // The interrupted puzzle named by the latest progress file, if its resume record was found.
    std::shared_ptr<ResumeData> resume;

    // A launch command split on ":" ("cmd.save:s.A:1:3" or "cmd.send"). It runs at once when the stored progress
    // has been read; until then it waits behind the commands that came before it, and all run in their order.
    void setURLCommand(std::vector<std::string> commands);

private:
    GameState() = default;

    using Grade = bool (GameState::*)(const std::string& name) const;

    std::shared_ptr<const PuzzleData> findPuzzle(const std::string& name) const;
    // The fewest moves a result of the puzzle can have; 0 for a puzzle the assets lack.
    int goldOf(const std::string& name) const;
    // Whether every puzzle of the stage has the grade, remembering a yes in the cache.
    bool isEveryPuzzle(const std::string& stage, std::map<std::string, bool>& cache, Grade grade) const;
    int perfectCount(const std::vector<std::string>& puzzles) const;
    void writeStoreValue(const std::string& name, int value);
    void writeStoreHint(const std::string& name, int value);

    void onSavesLoaded();
    void runURLCommand(const std::vector<std::string>& commands);
    void importProgress(const std::vector<std::string>& commands);
    void exportProgress() const;

    std::map<std::string, int> _levelsDone;
    std::map<std::string, int> _levelsTime;
    std::map<std::string, bool> _stagesDone;
    std::map<std::string, bool> _stagesPerfect;
    std::map<std::string, bool> _achievmentsReported;
    std::map<std::string, int> _levelsHintPurchased;
    int _totalTurns = 0;
    int _totalPerfect = 0;
    bool _enabledMusic = true;
    bool _enabledSoundFX = true;
    bool _enabledGameMusic = false;
    bool _startFullscreen = true;
    bool _voteDone = false;
    std::int32_t _resumeID = 0;
    bool _loadPuzzlesDone = false;
    bool _savesLoaded = false;
    // Stages whose size the reader has already reported.
    std::set<std::string> _oddStagesLogged;
    // A clipboard import and a launch argument may both arrive at a start.
    std::vector<std::vector<std::string>> _tempURLCommands;
    // The slots of stages the assets lack, as the latest file holding each had them, in the order met.
    using StageSlots = std::array<std::uint8_t, 2 * SLOTS_PER_STAGE>;
    std::vector<std::pair<std::string, StageSlots>> _unknownStageBlocks;

    static inline PuzzleSource _puzzleSource;
};

}  // namespace pelk
