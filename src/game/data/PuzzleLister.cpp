/*
 * Keeps the stages in one vector sorted by play order and the groups in a map by name. The lookups
 * that start from a puzzle's name go through findPuzzle, which scans the stages from the front and
 * returns a stage index and a place inside that stage. A negative place means not found, so
 * callers test it before they use the index. The two list functions leave this state alone and
 * turn a map of puzzles into sorted rows.
 */
#include "game/data/PuzzleLister.h"

#include <algorithm>

#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"

namespace pelk {

namespace {

// The puzzle's stage in play order, and the puzzle's place in it.
std::pair<std::size_t, std::ptrdiff_t> findPuzzle(const std::vector<std::shared_ptr<const StageData>>& stages,
                                                  const std::string& puzzleName) {
    for (std::size_t index = 0; index < stages.size(); ++index) {
        const auto& puzzles = stages[index]->puzzles;
        auto found = std::find(puzzles.begin(), puzzles.end(), puzzleName);
        if (found != puzzles.end()) return {index, found - puzzles.begin()};
    }
    // This index is one past the last stage, so it must not be used to read a stage.
    return {stages.size(), -1};
}

}  // namespace

PuzzleLister& PuzzleLister::instance() {
    static PuzzleLister lister;
    return lister;
}

void PuzzleLister::addStageData(std::shared_ptr<const StageData> stage) {
    if (!stage) return;
    _stageDatas.push_back(std::move(stage));
    // Sorting after each addition keeps play order true between calls. With orders 1 and 2 held, a
    // new stage of order 1 lands second. The comparison reads through both pointers, which is why
    // null is refused above.
    std::stable_sort(_stageDatas.begin(), _stageDatas.end(),
                     [](const auto& a, const auto& b) { return a->order < b->order; });
}

void PuzzleLister::addGroupData(std::shared_ptr<const PuzzleGroup> group) {
    if (!group) return;
    // The move happens inside the assignment, after the name has been read for the key.
    _puzzleGroups[group->name] = std::move(group);
}

void PuzzleLister::clear() {
    _stageDatas.clear();
    _puzzleGroups.clear();
}

std::shared_ptr<const StageData> PuzzleLister::getStageByName(const std::string& name) const {
    auto found = std::find_if(_stageDatas.begin(), _stageDatas.end(),
                              [&](const auto& stage) { return stage->name == name; });
    return found == _stageDatas.end() ? nullptr : *found;
}

std::shared_ptr<const StageData> PuzzleLister::getStageForPuzzle(const std::string& puzzleName) const {
    auto [stage, place] = findPuzzle(_stageDatas, puzzleName);
    return place < 0 ? nullptr : _stageDatas[stage];
}

std::optional<std::string> PuzzleLister::getPreviousPuzzle(const std::string& puzzleName) const {
    auto [stage, place] = findPuzzle(_stageDatas, puzzleName);
    // Catches a miss (-1) and the first puzzle of a stage (0); the stage before is not searched.
    if (place <= 0) return std::nullopt;
    return _stageDatas[stage]->puzzles[static_cast<std::size_t>(place) - 1];
}

std::optional<std::string> PuzzleLister::getNextPuzzle(const std::string& puzzleName) const {
    auto [stage, place] = findPuzzle(_stageDatas, puzzleName);
    if (place < 0) return std::nullopt;
    const auto& puzzles = _stageDatas[stage]->puzzles;
    const auto next = static_cast<std::size_t>(place) + 1;
    // In a stage of nine, place 8 gives 9, which equals the size, so the last puzzle has no next
    // one.
    if (next >= puzzles.size()) return std::nullopt;
    return puzzles[next];
}

std::shared_ptr<const StageData> PuzzleLister::getNextStageForPuzzle(const std::string& puzzleName) const {
    auto [stage, place] = findPuzzle(_stageDatas, puzzleName);
    // The place inside the stage does not matter: its first puzzle leads to the following stage
    // just as its last does.
    if (place < 0 || stage + 1 >= _stageDatas.size()) return nullptr;
    return _stageDatas[stage + 1];
}

std::vector<PuzzleListItem> PuzzleLister::listAllPuzzles() {
    if (!Root::assets) return {};
    return listPuzzleDict(Root::assets->getAllPuzzles());
}

std::vector<PuzzleListItem> PuzzleLister::listPuzzleDict(const PuzzleDict& puzzles) {
    std::vector<PuzzleListItem> items;
    items.reserve(puzzles.size());
    for (const auto& [name, puzzle] : puzzles) items.push_back(PuzzleListItem{name, puzzle});
    // Byte order, so upper case before lower case and "!" before digits, whatever map the caller keeps.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.text < b.text; });
    return items;
}

}  // namespace pelk
