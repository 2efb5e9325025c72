// Feeds any text to the puzzle reader and plays what it accepts: the stored solution through a puzzle model and
// a refold of the grid into itself. Nothing may crash, and the refold must end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "game/data/PuzzleData.h"
#include "game/events/PuzzleGridMVEvent.h"
#include "game/model/GridPuzzleModel.h"
#include "game/model/GridTransitionModel.h"
#include "kit/anim/Juggler.h"
#include "kit/util/Log.h"
#include "kit/util/Random.h"
#include "kit/xml/XmlDocument.h"

namespace {
void runClock(int frames) {
    for (int i = 0; i < frames; ++i) kit::Juggler::instance().advanceTime(1.0 / 30);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kit::LogCapture quiet;
    quiet.clear();
    kit::Random::setSource([] { return 0.5; });
    kit::Juggler::instance().purge();

    auto doc = kit::XmlDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    auto puzzle = std::make_shared<pelk::PuzzleData>();
    if (!puzzle->initWithXML(doc.root()) || puzzle->_colours.size() > 400) return 0;
    puzzle->getGridData();

    auto model = std::make_shared<pelk::GridPuzzleModel>();
    model->initWithData(puzzle);
    if (puzzle->solution) {
        for (const auto& turn : puzzle->solution->turns) {
            // The reader promises whole numbers in range; anything else would make the casts undefined.
            if (!pelk::SolutionData::isInRange(turn)) std::abort();
            model->takeTurn(static_cast<int>(turn.x), static_cast<int>(turn.y), static_cast<int>(turn.colour));
            runClock(10);
        }
    }
    model->makeEdit(0, 0, 0);
    model->dispose();

    auto refold = std::make_shared<pelk::GridTransitionModel>();
    refold->initWithData(model->remakePuzzleData());
    int ends = 0;
    auto count = kit::Listener::fromFunction([&ends](kit::Event&) { ++ends; });
    refold->addEventListener(pelk::PuzzleGridMVEvent::TRANS_COMPLETE, count);
    refold->radialTransitionTo(puzzle, puzzle->width / 2, puzzle->height / 2, 1.5);
    runClock(30 * 60);
    const bool started = puzzle->width > 0 && puzzle->height > 0;
    if (started && ends != 1) std::abort();
    refold->dispose();
    kit::Juggler::instance().purge();
    return 0;
}
