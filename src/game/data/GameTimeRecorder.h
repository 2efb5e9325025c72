#pragma once

#include <string>

namespace pelk {

// Measures the time spent in the open puzzle on the millisecond clock and adds it to the progress store's
// play time. Class-wide state only; the puzzle scene drives it.
class GameTimeRecorder {
public:
    GameTimeRecorder() = delete;

    // Starts timing `name`, replacing any puzzle timed before.
    static void startPuzzle(const std::string& name);
    // For the puzzle being timed: adds the milliseconds since its start to its play time and returns them.
    // The start stays, so a second stop adds the whole time since the same start again. Any other name: 0.
    static double stopPuzzle(const std::string& name);

private:
    static inline std::string _puzzle;
    static inline int _startMilliseconds = 0;
    static inline bool _isTiming = false;
};

}  // namespace pelk
