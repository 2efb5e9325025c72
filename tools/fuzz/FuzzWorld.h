#pragma once

// The world the progress-side fuzz targets run in: no log output, storage that refuses every write, and the
// shipped stages (eight of nine puzzles, gold 3, silver 4) known to the stage lister and the progress store.
#include <map>
#include <memory>
#include <string>

#include "game/data/PuzzleData.h"
#include "game/data/PuzzleLister.h"
#include "game/data/StageData.h"
#include "game/model/GameState.h"
#include "kit/storage/StorageFolders.h"
#include "kit/util/Log.h"

namespace fuzz {

inline std::map<std::string, std::shared_ptr<pelk::PuzzleData>>& puzzles() {
    static std::map<std::string, std::shared_ptr<pelk::PuzzleData>> all;
    return all;
}

inline void setUpShippedStages() {
    kit::Log::setSink([](const std::string&) {});
    // Hints revealed also go to the key-value store. A folder that cannot exist makes each of its writes fail at
    // once, so the player's storage is never touched and the reader, not the disk, sets the pace.
    kit::StorageFolders::setPath(kit::StorageFolder::ApplicationStorage, "/dev/null/pelk-fuzz");
    kit::StorageFolders::setPath(kit::StorageFolder::Cache, "/dev/null/pelk-fuzz");
    const char* names[] = {"A", "B", "C", "D", "E", "5C1", "Pat1", "Conv"};
    double order = 1;
    for (const char* name : names) {
        auto stage = std::make_shared<pelk::StageData>();
        stage->name = name;
        stage->order = order++;
        for (int i = 1; i <= 9; ++i) {
            auto puzzle = std::make_shared<pelk::PuzzleData>();
            puzzle->name = stage->name + std::to_string(i);
            puzzle->gold = 3;
            puzzle->silver = 4;
            stage->puzzles.push_back(puzzle->name);
            puzzles()[puzzle->name] = puzzle;
        }
        pelk::PuzzleLister::instance().addStageData(stage);
    }
    pelk::GameState::setPuzzleSource([](const std::string& name) -> std::shared_ptr<const pelk::PuzzleData> {
        auto found = puzzles().find(name);
        return found == puzzles().end() ? nullptr : found->second;
    });
}

}  // namespace fuzz
