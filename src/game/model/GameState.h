#pragma once

namespace pelk {

// The player's progress store; the one instance lives for the whole run.
class GameState {
public:
    static GameState& instance();

    void addTurns(int count, bool shouldSave = true);
    int getTurns() const { return _turns; }
    void setTurns(int turns, bool shouldSave = true);

private:
    GameState() = default;

    int _turns = 0;
};

}  // namespace pelk
