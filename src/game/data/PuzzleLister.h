#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/PuzzleGroup.h"
#include "game/data/PuzzleListItem.h"
#include "game/data/StageData.h"

namespace pelk {

class PuzzleData;

// Every stage in play order and every group by name, and the lookups that find a puzzle's stage. The one instance
// lives for the whole run and is filled by the asset manager.
class PuzzleLister {
public:
    using PuzzleDict = std::map<std::string, std::shared_ptr<PuzzleData>>;

    static PuzzleLister& instance();

    // Keeps the stages sorted by order; stages of equal order stay in the order they were added.
    void addStageData(std::shared_ptr<const StageData> stage);
    // A group replaces an earlier one of the same name.
    void addGroupData(std::shared_ptr<const PuzzleGroup> group);
    // Forgets every stage and group.
    void clear();

    const std::vector<std::shared_ptr<const StageData>>& stageDatas() const { return _stageDatas; }
    const std::map<std::string, std::shared_ptr<const PuzzleGroup>>& puzzleGroups() const { return _puzzleGroups; }

    // Each lookup answers the first match in play order, or nothing.
    std::shared_ptr<const StageData> getStageByName(const std::string& name) const;
    std::shared_ptr<const StageData> getStageForPuzzle(const std::string& puzzleName) const;
    std::optional<std::string> getPreviousPuzzle(const std::string& puzzleName) const;
    std::optional<std::string> getNextPuzzle(const std::string& puzzleName) const;
    std::shared_ptr<const StageData> getNextStageForPuzzle(const std::string& puzzleName) const;

    // Every puzzle the asset manager holds, sorted by name in character-code order; empty before it exists.
    static std::vector<PuzzleListItem> listAllPuzzles();
    // Every puzzle of the map, sorted by name in character-code order.
    static std::vector<PuzzleListItem> listPuzzleDict(const PuzzleDict& puzzles);

private:
    std::vector<std::shared_ptr<const StageData>> _stageDatas;
    std::map<std::string, std::shared_ptr<const PuzzleGroup>> _puzzleGroups;
};

}  // namespace pelk
