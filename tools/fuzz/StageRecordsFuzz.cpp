// Feeds any text to the stage, group and completion-list readers and the lister; none may crash or break the
// lister's order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "game/data/CompletionData.h"
#include "game/data/PuzzleGroup.h"
#include "game/data/PuzzleLister.h"
#include "game/data/StageData.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kit::LogCapture quiet;
    quiet.clear();
    auto doc = kit::XmlDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto root = doc.root();

    // A lister of its own, not the shared instance, so no stage carries over to the next input.
    pelk::PuzzleLister lister;
    // One record gives at most one stage, which would leave the order check no pair to compare.
    // Reading it three times offers the lister stages with the same name, order and puzzles.
    for (int copy = 0; copy < 3; ++copy) {
        auto stage = std::make_shared<pelk::StageData>();
        if (stage->initWithXML(root)) lister.addStageData(stage);
    }
    const auto& stages = lister.stageDatas();
    // Starting at 1 keeps i - 1 in range and passes an empty list. Equal orders are allowed; only
    // a drop aborts.
    for (std::size_t i = 1; i < stages.size(); ++i) {
        if (stages[i]->order < stages[i - 1]->order) std::abort();
    }
    for (const auto& stage : stages) {
        for (const auto& puzzle : stage->puzzles) {
            lister.getPreviousPuzzle(puzzle);
            lister.getNextPuzzle(puzzle);
            lister.getNextStageForPuzzle(puzzle);
        }
    }

    // The same root goes to this reader and the next, whatever its element, and a refusal is a
    // normal result.
    auto group = std::make_shared<pelk::PuzzleGroup>();
    if (group->initWithXML(root)) lister.addGroupData(group);
    pelk::CompletionData completion;
    completion.initWithXML(root);
    return 0;
}
