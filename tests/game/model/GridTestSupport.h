/*
 * Feeds hand-written grids to the grid models and records what they send back under a clock the
 * test moves itself. A test builds its puzzle from a string of digits, attaches the log to the
 * model, acts, and then drives the clock; events land in the log stamped with that clock. The log
 * is read as entries or as text lines, and the lines can be held against a stored trace. The clock
 * and the random source are shared by the whole process, so the fixture resets both around each
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "game/data/PuzzleData.h"
#include "game/events/PuzzleGridMVEvent.h"
#include "kit/anim/Juggler.h"
#include "kit/events/EventDispatcher.h"
#include "kit/util/Random.h"

namespace pelk::test {

// One digit makes one cell, row by row from the top left, so cell = x + y * width and "120" gives
// colours 1, 2, 0. The length is not checked against width * height.
inline std::shared_ptr<PuzzleData> makePuzzle(int width, int height, const std::string& colours,
                                              const std::string& theme = {}) {
    auto puzzle = std::make_shared<PuzzleData>();
    puzzle->name = "test";
    puzzle->width = width;
    puzzle->height = height;
    std::vector<int> cells;
    for (char c : colours) cells.push_back(c - '0');
    puzzle->setColours(cells);
    // An empty theme leaves the one PuzzleData starts with.
    if (!theme.empty()) puzzle->setTheme(theme);
    return puzzle;
}

// Every grid event a model sends, with the clock's time since the log began.
class GridEventLog {
public:
    // The listener fills this by position, so a field added or moved here must be added or moved
    // in its push_back too.
    struct Entry {
        double time = 0;
        std::string type;
        int cellNum = 0;
        int colour = 0;
        int oldColour = 0;
        int rotation = 0;
        double duration = 0;
    };

    explicit GridEventLog(kit::EventDispatcher& model) : _start(kit::Juggler::instance().elapsedTime()) {
        // The cast is unchecked: list below only types that are sent as PuzzleGridMVEvent.
        _listener = kit::Listener::fromFunction([this](kit::Event& event) {
            auto& grid = static_cast<PuzzleGridMVEvent&>(event);
            entries.push_back({kit::Juggler::instance().elapsedTime() - _start, grid.type(), grid.cellNum,
                               grid.colour, grid.oldColour, grid.rotation, grid.duration});
            // Runs after the entry is stored, so a callback that counts entries already finds this
            // one among them.
            if (onEvent) onEvent(entries.back());
        });
        // An event type left out of this list never reaches the log.
        for (const char* type :
             {PuzzleGridMVEvent::UPDATE_CELL, PuzzleGridMVEvent::TRANSITION_CELL_START,
              PuzzleGridMVEvent::FLEX_CELL, PuzzleGridMVEvent::DONE_TURNS, PuzzleGridMVEvent::IS_COMPLETE,
              PuzzleGridMVEvent::ALL_TRANS_COMPLETE, PuzzleGridMVEvent::TRANS_COMPLETE}) {
            model.addEventListener(type, _listener);
        }
    }

    // Hands out copies in the order sent. The result does not grow with the log, so fetch it again
    // after moving the clock.
    std::vector<Entry> ofType(const std::string& type) const {
        std::vector<Entry> found;
        for (const auto& entry : entries) {
            if (entry.type == type) found.push_back(entry);
        }
        return found;
    }
    int count(const std::string& type) const { return static_cast<int>(ofType(type).size()); }

    // One line per event, with the fields its type carries.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        char buffer[160];
        for (const auto& e : entries) {
            if (e.type == PuzzleGridMVEvent::TRANSITION_CELL_START) {
                // Four decimals keep tiny floating-point differences out of the text: one frame of
                // 1/60 s prints as 0.0167.
                std::snprintf(buffer, sizeof buffer, "%.4f %s cell=%d colour=%d old=%d rot=%d dur=%.4f", e.time,
                              e.type.c_str(), e.cellNum, e.colour, e.oldColour, e.rotation, e.duration);
            } else if (e.type == PuzzleGridMVEvent::UPDATE_CELL) {
                std::snprintf(buffer, sizeof buffer, "%.4f %s cell=%d colour=%d", e.time, e.type.c_str(), e.cellNum,
                              e.colour);
            } else if (e.type == PuzzleGridMVEvent::FLEX_CELL) {
                std::snprintf(buffer, sizeof buffer, "%.4f %s cell=%d", e.time, e.type.c_str(), e.cellNum);
            } else if (e.type == PuzzleGridMVEvent::IS_COMPLETE) {
                std::snprintf(buffer, sizeof buffer, "%.4f %s colour=%d", e.time, e.type.c_str(), e.colour);
            } else {
                std::snprintf(buffer, sizeof buffer, "%.4f %s", e.time, e.type.c_str());
            }
            out.emplace_back(buffer);
        }
        return out;
    }

    std::vector<Entry> entries;
    std::function<void(const Entry&)> onEvent;

private:
    double _start;
    kit::Listener _listener;
};

// Compares the log with a stored trace under tests/fixtures/grid. With PELK_UPDATE_GOLDEN set, rewrites the file
// first: review its diff before committing it.
inline void expectGoldenTrace(const GridEventLog& log, const std::string& fileName) {
    std::ostringstream trace;
    for (const auto& line : log.lines()) trace << line << '\n';
    const std::string path = std::string(PELK_FIXTURES_DIR) + "/grid/" + fileName;
    // Being set is enough, whatever the value. The temporary stream closes at the end of this
    // statement, so the read below sees the new text.
    if (std::getenv("PELK_UPDATE_GOLDEN")) std::ofstream(path) << trace.str();
    std::ifstream file(path);
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_TRUE(file) << path;
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(trace.str(), expected.str());
}

// Every timed test starts from an empty clock and a fixed random source, and leaves both so.
class GridClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::Juggler::instance().purge();
        setRandom(0.5);
    }
    void TearDown() override {
        kit::Juggler::instance().purge();
        kit::Random::setSource({});
    }

public:
    static void setRandom(double value) {
        kit::Random::setSource([value] { return value; });
    }
    static void setSeededRandom(std::uint64_t seed) {
        // Shared, so that copies of the source function go on drawing from one sequence.
        auto generator = std::make_shared<kit::SeededRandom>(seed);
        kit::Random::setSource([generator] { return generator->nextDouble(); });
    }
    // Drives the clock by hand in frames of `step` seconds.
    static void advance(double seconds, double step = 1.0 / 60) {
        // Runs whole frames only, so it may pass the requested time: 0.21 s at 1/60 s takes 13
        // frames, 0.2167 s. The 1e-9 stops rounding in the sum from adding a frame to an exact
        // multiple.
        for (double done = 0; done < seconds - 1e-9; done += step) kit::Juggler::instance().advanceTime(step);
    }
};

}  // namespace pelk::test
