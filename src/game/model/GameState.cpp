#include "game/model/GameState.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "game/Platform.h"
#include "game/data/CommandChecksum.h"
#include "game/data/CompletionData.h"
#include "game/data/GameStateEvent.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/data/ResumeData.h"
#include "game/data/StageData.h"
#include "kit/storage/ByteReader.h"
#include "kit/storage/ByteWriter.h"
#include "kit/storage/KeyValueStore.h"
#include "kit/sys/Desktop.h"
#include "kit/time/WallClock.h"
#include "kit/util/Log.h"
#include "kit/util/Number.h"

namespace pelk {

namespace {

constexpr std::int64_t MILLISECONDS_PER_DAY = 86'400'000;
// The reported-achievement file counts its names in one signed byte.
constexpr int MAX_ACHIEVEMENT_ENTRIES = 127;
// So is the stage count of the progress file, as the reader takes it.
constexpr int MAX_STAGE_BLOCKS = 127;

std::unique_ptr<GameState>& storage() {
    static std::unique_ptr<GameState> state;
    return state;
}

// A slot holds one unsigned byte: a larger count would read back as another result.
int slotByte(int value) { return std::clamp(value, 0, 255); }

Platform* platform() { return Platform::instance(); }

}  // namespace

GameState& GameState::instance() {
    auto& state = storage();
    if (!state) state.reset(new GameState());
    return *state;
}

void GameState::resetInstance() { storage().reset(new GameState()); }

void GameState::setPuzzleSource(PuzzleSource source) { _puzzleSource = std::move(source); }

void GameState::load(const std::function<void()>& onFunc) {
    kit::Log::line("[GameState] loading save");
    if (auto* p = platform()) p->loadOptions();
    if (onFunc) onFunc();
}

void GameState::setLoadedPuzzles() {
    _loadPuzzlesDone = true;
    auto* p = platform();
    if (!p) {
        onSavesLoaded();
        return;
    }
    // The answer may come after resetInstance has replaced this object, so the guard is asked
    // before `this` is touched.
    p->loadSave([this, alive = guard()] {
        if (alive.isAlive()) onSavesLoaded();
    });
}

// Options ---------------------------------------------------------------------------------------------------

namespace {
void setOption(bool& field, bool value, bool shouldSave) {
    if (field == value) return;
    field = value;
    if (shouldSave) {
        if (auto* p = platform()) p->saveOptions();
    }
}
}  // namespace

void GameState::setEnabledMusic(bool value, bool shouldSave) { setOption(_enabledMusic, value, shouldSave); }
void GameState::setEnabledSoundFX(bool value, bool shouldSave) { setOption(_enabledSoundFX, value, shouldSave); }
void GameState::setEnabledGameMusic(bool value, bool shouldSave) { setOption(_enabledGameMusic, value, shouldSave); }
void GameState::setStartFullscreen(bool value, bool shouldSave) { setOption(_startFullscreen, value, shouldSave); }
void GameState::setVoteDone(bool value, bool shouldSave) { setOption(_voteDone, value, shouldSave); }

// Results ---------------------------------------------------------------------------------------------------

std::shared_ptr<const PuzzleData> GameState::findPuzzle(const std::string& name) const {
    return _puzzleSource ? _puzzleSource(name) : nullptr;
}

int GameState::goldOf(const std::string& name) const {
    auto puzzle = findPuzzle(name);
    return puzzle ? puzzle->gold : 0;
}

int GameState::isLevelDone(const std::string& name) const {
    auto found = _levelsDone.find(name);
    return found == _levelsDone.end() ? 0 : found->second;
}

bool GameState::isLevelPassed(const std::string& name) const {
    const int best = isLevelDone(name);
    // A best of 0 must be turned away first, since 0 would pass the comparison below. With a
    // silver limit of 12, a best of 12 passes and 13 does not.
    if (best == 0) return false;
    auto puzzle = findPuzzle(name);
    return puzzle && best <= puzzle->silver;
}

bool GameState::isLevelPerfect(const std::string& name) const {
    const int best = isLevelDone(name);
    if (best == 0) return false;
    auto puzzle = findPuzzle(name);
    return puzzle && best <= puzzle->gold;
}

bool GameState::isStageDone(const std::string& stage) {
    return isEveryPuzzle(stage, _stagesDone, &GameState::isLevelPassed);
}

bool GameState::isStagePerfect(const std::string& stage) {
    return isEveryPuzzle(stage, _stagesPerfect, &GameState::isLevelPerfect);
}

// `grade` chooses the test, isLevelPassed or isLevelPerfect, and `cache` must be the map that
// belongs to it. An unknown stage gives false and is not cached; a stage without puzzles has
// nothing to fail and gives true.
bool GameState::isEveryPuzzle(const std::string& stage, std::map<std::string, bool>& cache, Grade grade) const {
    if (cache.count(stage)) return true;
    auto data = PuzzleLister::instance().getStageByName(stage);
    if (!data) return false;
    for (const auto& puzzle : data->puzzles) {
        if (!(this->*grade)(puzzle)) return false;
    }
    // Results only improve, so a stage once done stays done; a "no" is asked again next time.
    cache[stage] = true;
    return true;
}

// Keeps the lower of the stored and the new count: a best of 9 gives way to 7 but not to 11. With
// shouldSave false the count is just stored, as loadBytes and importProgress need for bulk
// changes; with true the achievements this result completes are submitted too, and a listed
// puzzle's call ends in a save even when the result is no improvement.
void GameState::setLevelDone(const std::string& name, int score, bool shouldSave) {
    if (score == 0) return;
    score = std::min(score, MAX_BEST);
    const int best = isLevelDone(name);
    if (best == 0 || best > score) {
        if (!shouldSave) {
            _levelsDone[name] = score;
        } else {
            // Puzzles outside every stage (template, spares, editor) never gain a stored result.
            auto stage = PuzzleLister::instance().getStageForPuzzle(name);
            if (!stage) return;
            // The grades are taken before the new count goes in, so the comparisons after it find
            // just what this result changed, and an earlier success is not submitted a second
            // time.
            const bool wasPerfect = isLevelPerfect(name);
            const bool wasStageDone = isStageDone(stage->name);
            const bool wasStagePerfect = isStagePerfect(stage->name);
            _levelsDone[name] = score;
            if (isStagePerfect(stage->name) != wasStagePerfect) submitAchievementStagePerfect(stage->name);
            if (isStageDone(stage->name) != wasStageDone) submitAchievementStageDone(stage->name);
            if (isLevelPerfect(name) != wasPerfect) addPerfect(1);
        }
    }
    if (shouldSave) save();
}

// Play time -------------------------------------------------------------------------------------------------

void GameState::addLevelTime(const std::string& name, int milliseconds, bool /*shouldSave*/) {
    _levelsTime[name] += milliseconds;
}

void GameState::setLevelTime(const std::string& name, int milliseconds) { _levelsTime[name] = milliseconds; }

int GameState::getTotalLevelTime(const std::string& name) const {
    auto found = _levelsTime.find(name);
    return found == _levelsTime.end() ? 0 : found->second;
}

// Hints revealed --------------------------------------------------------------------------------------------

int GameState::getHintsPurchased(const std::string& name) const {
    auto found = _levelsHintPurchased.find(name);
    return found == _levelsHintPurchased.end() ? 0 : found->second;
}

void GameState::setHintsPurchased(const std::string& name, int count, bool shouldSave) {
    auto found = _levelsHintPurchased.find(name);
    // A missing entry differs from a stored 0 here: the first call for a puzzle writes through
    // even with count 0. The key-value store is written whatever shouldSave says; that flag
    // decides about the save file.
    if (found != _levelsHintPurchased.end() && found->second == count) return;
    writeStoreHint(name, count);
    _levelsHintPurchased[name] = count;
    if (shouldSave) save();
}

// Totals ----------------------------------------------------------------------------------------------------

void GameState::setTurns(int turns, bool /*shouldSave*/) { _totalTurns = turns; }

void GameState::addTurns(int count, bool shouldSave) {
    setTurns(_totalTurns + count, shouldSave);
    if (count == 0) return;
    if (_totalTurns >= 500) submitAchievment("moves_500", 1, true, true);
    if (_totalTurns >= 1000) submitAchievment("moves_1000", 1, true, true);
}

void GameState::setPerfects(int count) {
    _totalPerfect = count;
    writeStoreValue("totalPerfects", count);
    if (count == 0) return;
    // A total of 12 submits perfected_1, perfected_5 and perfected_10, so a jump over several
    // steps misses none of them.
    for (int reached : {1, 5, 10, 20, 30}) {
        if (count >= reached) submitAchievment("perfected_" + std::to_string(reached), 1, true, true);
    }
}

// Achievements ----------------------------------------------------------------------------------------------

void GameState::submitAchievment(const std::string& name, double value, bool banner, bool shouldSave) {
    if (auto* p = platform()) p->submitAchievment(name, value, banner, shouldSave);
}

std::string GameState::submitAchievementStageString(const std::string& stage) {
    // Stages A to E go into achievement names by number, so C gives stage_done_3; other stages use
    // their own name.
    static const std::map<std::string, std::string> classic = {
        {"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "5"}};
    auto found = classic.find(stage);
    return found == classic.end() ? stage : found->second;
}

void GameState::submitAchievementStageDone(const std::string& stage) {
    submitAchievment("stage_done_" + submitAchievementStageString(stage), 100, true, false);
}

void GameState::submitAchievementStagePerfect(const std::string& stage) {
    submitAchievment("stage_perfect_" + submitAchievementStageString(stage), 100, true, false);
}

bool GameState::getAchievementAlreadyReported(const std::string& name) const {
    auto found = _achievmentsReported.find(name);
    return found != _achievmentsReported.end() && found->second;
}

void GameState::setAchievementAlreadyReported(const std::string& name, bool shouldSave) {
    if (getAchievementAlreadyReported(name)) return;
    _achievmentsReported[name] = true;
    if (shouldSave) saveAchievementBytes();
}

int GameState::perfectCount(const std::vector<std::string>& puzzles) const {
    return static_cast<int>(std::count_if(puzzles.begin(), puzzles.end(),
                                          [this](const std::string& puzzle) { return isLevelPerfect(puzzle); }));
}

// Submits again what the current results have earned and recounts the perfect total from the
// start, replacing the running total. Without completionData nothing happens.
void GameState::checkAchievements() {
    if (!completionData) return;
    int perfect = 0;
    for (const auto& stage : completionData->stageNames) {
        if (isStagePerfect(stage)) {
            submitAchievementStagePerfect(stage);
            // A perfect stage adds its full slot count at once; elsewhere perfect puzzles are
            // counted singly. One perfect stage plus four perfect puzzles in another give 13.
            perfect += SLOTS_PER_STAGE;
        } else if (auto data = PuzzleLister::instance().getStageByName(stage)) {
            perfect += perfectCount(data->puzzles);
        }
        if (isStageDone(stage)) submitAchievementStageDone(stage);
    }
    setPerfects(perfect);
}

// Completion ------------------------------------------------------------------------------------------------

void GameState::calcPercentComplete() {
    if (!completionData) return;
    // A puzzle is worth one point once passed and two once perfect, so a stage is worth two per slot.
    constexpr int PASSED_POINTS = 1;
    constexpr int PERFECT_POINTS = 2;
    constexpr int STAGE_POINTS = PERFECT_POINTS * SLOTS_PER_STAGE;
    const int possible = STAGE_POINTS * static_cast<int>(completionData->stageNames.size());
    int points = 0;
    for (const auto& stage : completionData->stageNames) {
        // Reads the cache that isStagePerfect fills and does not fill it itself. A perfect stage
        // missing from it is added up puzzle by puzzle below, which gives the same 18 points for
        // nine puzzles.
        if (_stagesPerfect.count(stage)) {
            points += STAGE_POINTS;
            continue;
        }
        auto data = PuzzleLister::instance().getStageByName(stage);
        if (!data) continue;
        for (const auto& puzzle : data->puzzles) {
            if (isLevelPerfect(puzzle)) {
                points += PERFECT_POINTS;
            } else if (isLevelPassed(puzzle)) {
                points += PASSED_POINTS;
            }
        }
    }
    // A list without stages has nothing to complete.
    double percentage = possible == 0 ? 0.0 : static_cast<double>(points) / possible;
    // A started game shows at least one percent: 1 point of 144 (eight stages) is about 0.007 and
    // is raised to 0.01. The result is a fraction, so 36 of 144 gives 0.25.
    if (points != 0 && percentage < 0.01) percentage = 0.01;
    percentageComplete = percentage;
    kit::Log::line("DONE PERC: " + std::to_string(percentageComplete));
}

// Saving ----------------------------------------------------------------------------------------------------

bool GameState::save() {
    // buildSaveBytes writes the stages PuzzleLister holds at that moment, so a save made before
    // the list is filled would leave out the results of the absent stages.
    if (!_loadPuzzlesDone) return false;
    return saveBytes();
}

void GameState::saveToResume(const ResumeData& resume) {
    // The file keeps the id alone; loadBytes hands it to the platform's loadResume to get the
    // record back. An id of 0 reads as no record.
    _resumeID = resume.id;
    save();
}

GameState::Bytes GameState::buildSaveBytes() const {
    kit::ByteWriter writer;
    writer.writeShort(SAVE_VERSION);
    writer.writeInt(_totalTurns);
    // Reserved fields that no version has used, written empty so that every version keeps one layout: a number,
    // a flag and a list of (name, flag) entries; the reader skips them.
    writer.writeInt(0);
    writer.writeBoolean(false);
    writer.writeByte(0);
    const auto& stages = PuzzleLister::instance().stageDatas();
    const int blocks = std::min(static_cast<int>(stages.size()), MAX_STAGE_BLOCKS);
    const int keptBlocks = std::min(static_cast<int>(_unknownStageBlocks.size()), MAX_STAGE_BLOCKS - blocks);
    writer.writeByte(blocks + keptBlocks);
    for (int b = 0; b < blocks; ++b) {
        const auto& stage = *stages[static_cast<std::size_t>(b)];
        writer.writeUTF(stage.name);
        for (std::size_t slot = 0; slot < SLOTS_PER_STAGE; ++slot) {
            // A stage of fewer puzzles fills its spare slots as unsolved.
            if (slot < stage.puzzles.size()) {
                writer.writeByte(slotByte(isLevelDone(stage.puzzles[slot])));
                writer.writeByte(slotByte(getHintsPurchased(stage.puzzles[slot])));
            } else {
                writer.writeByte(0);
                writer.writeByte(0);
            }
        }
    }
    // Stages the assets lack this run go back as they were read, so that a stage that failed to load keeps its
    // progress for the run that loads it again.
    for (int b = 0; b < keptBlocks; ++b) {
        const auto& [name, slots] = _unknownStageBlocks[static_cast<std::size_t>(b)];
        writer.writeUTF(name);
        for (const std::uint8_t byte : slots) writer.writeByte(byte);
    }
    writer.writeInt(static_cast<std::int32_t>(kit::WallClock::nowMilliseconds() / MILLISECONDS_PER_DAY));
    writer.writeInt(_resumeID);
    // Reserved flag of version 4, skipped by the reader.
    writer.writeBoolean(false);
    return writer.takeBytes();
}

bool GameState::saveBytes() {
    Bytes bytes;
    // The bytes are complete before the platform is asked to write, so an exception while building
    // leaves the stored file as it was.
    try {
        bytes = buildSaveBytes();
    } catch (const std::exception& error) {
        kit::Log::line(std::string("Data save error: ") + error.what());
        return false;
    }
    auto* p = platform();
    return p && p->saveBytes(bytes);
}

GameState::Bytes GameState::buildAchievementBytes() const {
    // The count byte comes before the entries, so they are chosen first. The pointers stay valid
    // because the map is not changed before they are written out.
    std::vector<const std::pair<const std::string, bool>*> entries;
    for (const auto& entry : _achievmentsReported) {
        if (static_cast<int>(entries.size()) == MAX_ACHIEVEMENT_ENTRIES) break;
        entries.push_back(&entry);
    }
    kit::ByteWriter writer;
    writer.writeShort(ACHIEVEMENTS_VERSION);
    writer.writeByte(static_cast<int>(entries.size()));
    for (const auto* entry : entries) {
        writer.writeUTF(entry->first);
        writer.writeBoolean(entry->second);
    }
    return writer.takeBytes();
}

void GameState::saveAchievementBytes() {
    auto* p = platform();
    if (!p) return;
    try {
        p->saveAchievementBytes(buildAchievementBytes());
    } catch (const std::exception& error) {
        kit::Log::line(std::string("Data save error: ") + error.what());
    }
}

bool GameState::loadBytes(const Bytes& bytes, bool latestSave) {
    if (bytes.empty()) return false;
    kit::ByteReader reader(bytes);
    const int version = reader.readShort();
    // A newer game's file: its layout after the version is unknown, so nothing of it is trusted.
    if (version < 1 || version > SAVE_VERSION) return false;
    // Each hint count read sets one member of the platform's store; written one by one, a file of 72 counts
    // rewrote the whole store 72 times, at every start and for each stored file. Also written when cut short.
    kit::KeyValueStore::Batch storeWrites(kit::KeyValueStore::named(KEY_VALUE_STORE));

    const std::int32_t totalTurns = reader.readInt();
    reader.readInt();  // reserved number
    if (latestSave) setTurns(totalTurns, false);
    reader.readBoolean();  // reserved flag
    const int reservedCount = reader.readByte();
    for (int i = 0; i < reservedCount; ++i) {
        reader.readUTF();
        reader.readBoolean();
    }

    std::vector<std::string> updated;
    const int stageCount = reader.readByte();
    for (int b = 0; b < stageCount; ++b) {
        const std::string name = reader.readUTF();
        auto stage = PuzzleLister::instance().getStageByName(name);
        if (stage && stage->puzzles.size() != SLOTS_PER_STAGE && _oddStagesLogged.insert(name).second) {
            kit::Log::line("[GameState] stage " + name + " holds " + std::to_string(stage->puzzles.size()) +
                           " puzzles, not 9: its progress has nine slots");
        }
        if (!stage) {
            StageSlots slots{};
            for (auto& byte : slots) byte = static_cast<std::uint8_t>(reader.readUnsignedByte());
            // Files come newest first: the first block met for a name is the latest.
            const bool isKnown = std::any_of(_unknownStageBlocks.begin(), _unknownStageBlocks.end(),
                                             [&](const auto& block) { return block.first == name; });
            if (!isKnown) _unknownStageBlocks.emplace_back(name, slots);
            continue;
        }
        for (std::size_t slot = 0; slot < SLOTS_PER_STAGE; ++slot) {
            const int best = reader.readUnsignedByte();
            const int hints = reader.readUnsignedByte();
            if (slot >= stage->puzzles.size()) continue;
            const std::string& puzzle = stage->puzzles[slot];
            // No one finishes a puzzle in fewer moves than its gold, its proven shortest solution: such a best is
            // damage, and the file is refused from here on as one cut short would be.
            if (const int gold = goldOf(puzzle); best != 0 && best < gold) {
                throw std::runtime_error("best " + std::to_string(best) + " of " + puzzle + " is below its gold " +
                                         std::to_string(gold));
            }
            // Hints only ever grow: the largest count of any file is the one the player has seen.
            if (hints > getHintsPurchased(puzzle)) setHintsPurchased(puzzle, hints, false);
            if (isLevelDone(puzzle) != best) {
                setLevelDone(puzzle, best, false);
                updated.push_back(puzzle);
            }
        }
    }
    if (version <= 2) reader.readBoolean();
    if (latestSave && !updated.empty()) {
        GameStateEvent event(GameStateEvent::GS_CHANGE, std::move(updated));
        dispatchEvent(event);
    }

    if (version >= 2) reader.readInt();
    if (version >= 3) {
        const std::int32_t resumeID = reader.readInt();
        // Only the latest file names the record that was left asleep; older ids are stale.
        if (latestSave) {
            auto* p = platform();
            resume = resumeID != 0 && p ? p->loadResume(resumeID) : nullptr;
        }
    }
    if (version == 4) reader.readBoolean();  // reserved flag
    return true;
}

// Key-value store -------------------------------------------------------------------------------------------

// Written for the platform's own use and never read back.
void GameState::writeStoreValue(const std::string& name, int value) {
    kit::KeyValueStore::named(KEY_VALUE_STORE).setNumber(name, value);
}

void GameState::writeStoreHint(const std::string& name, int value) {
    kit::KeyValueStore::named(KEY_VALUE_STORE).setObjectMember("HintsPurchased", name, value);
}


// Launch commands -------------------------------------------------------------------------------------------

namespace {

// The text between the first and the second "." ("cmd.save" gives "save", "s.5C1" gives "5C1"); empty without a ".".
std::string secondWord(const std::string& part) {
    const auto first = part.find('.');
    if (first == std::string::npos) return {};
    const auto second = part.find('.', first + 1);
    return part.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// A count item as a move count: number text cut to a whole number ("2.5" reads 2). Anything that is not a count
// from 1 to the int range ("-3", "1e999", "abc", "0") gives 0 and records nothing.
int importedCount(const std::string& item) {
    const double value = kit::parseNumber(item);
    // Written as a negation so that a NaN, for which both comparisons are false, is turned away
    // too. The test must come before the cast, which is undefined for values outside the int
    // range.
    if (!(value >= 1.0 && value < 2147483648.0)) return 0;
    return static_cast<int>(value);
}

}  // namespace

void GameState::setURLCommand(std::vector<std::string> commands) {
    if (_loadPuzzlesDone && _savesLoaded) {
        runURLCommand(commands);
        return;
    }
    // Run before the stored files were read, an import would write a file that hides their totals, hints and
    // resume record; so a command waits for the last of them.
    _tempURLCommands.push_back(std::move(commands));
}

void GameState::onSavesLoaded() {
    if (_savesLoaded) return;
    _savesLoaded = true;
    for (const auto& commands : std::exchange(_tempURLCommands, {})) runURLCommand(commands);
}

// The first item names the action, as in "cmd.save"; an import reads the items after it, an export
// needs none, and other verbs are ignored.
void GameState::runURLCommand(const std::vector<std::string>& commands) {
    if (commands.empty()) return;
    const std::string verb = secondWord(commands.front());
    if (verb == "save") {
        importProgress(commands);
    } else if (verb == "send") {
        exportProgress();
    }
}

void GameState::importProgress(const std::vector<std::string>& commands) {
    std::shared_ptr<const StageData> stage;
    std::size_t position = 0;
    std::vector<std::string> updated;
    for (std::size_t i = 1; i < commands.size(); ++i) {
        const std::string& item = commands[i];
        if (!item.empty() && item.front() == 's') {
            const std::string stageName = secondWord(item);
            kit::Log::line("setting stageName: " + stageName);
            stage = PuzzleLister::instance().getStageByName(stageName);
            position = 0;
            continue;
        }
        if (!stage || position >= stage->puzzles.size()) continue;
        const std::string& puzzle = stage->puzzles[position++];
        const int count = importedCount(item);
        kit::Log::line("setting puzzle name: " + puzzle + " turns: " + std::to_string(count));
        if (count == 0) continue;
        if (const int gold = goldOf(puzzle); count < gold) {
            kit::Log::line("[GameState] import refused for " + puzzle + ": " + std::to_string(count) +
                           " moves is below its gold " + std::to_string(gold));
            continue;
        }
        const int best = isLevelDone(puzzle);
        if (best != 0 && best <= count) continue;
        addLevelTime(puzzle, 1);
        setLevelDone(puzzle, count, false);
        updated.push_back(puzzle);
    }
    save();
    if (auto* p = platform()) p->saveOptions();
    std::sort(updated.begin(), updated.end());
    updated.erase(std::unique(updated.begin(), updated.end()), updated.end());
    GameStateEvent event(GameStateEvent::GS_CHANGE, std::move(updated));
    dispatchEvent(event);
}

// Writes the text form that importProgress understands. Bests of 12, 0 and 7 in stage A become
// ":s.A:12:0:7"; the 0 stays in to hold its puzzle's position, and a stage with nothing solved is
// left out whole.
void GameState::exportProgress() const {
    std::string text = "cmd.save";
    for (const auto& stage : PuzzleLister::instance().stageDatas()) {
        std::string stageText = ":s." + stage->name;
        bool isAnySolved = false;
        for (const auto& puzzle : stage->puzzles) {
            const int best = isLevelDone(puzzle);
            isAnySolved = isAnySolved || best != 0;
            stageText.append(":").append(std::to_string(best));
        }
        if (isAnySolved) text += stageText;
    }
    kit::Log::line("done save: " + text);
    // The checksum covers the command text alone, without the scheme in front or the star behind
    // it.
    const std::string url = "pelk://" + text + "*" + CommandChecksum::of(text);
    if (!kit::Desktop::instance().openUrl(url)) kit::Log::line("[GameState] no application took the progress");
}

}  // namespace pelk
