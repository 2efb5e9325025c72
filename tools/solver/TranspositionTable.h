#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelk::tools {

// The solver's memory of positions searched without a win: for each key, the most remaining moves shown not to
// be enough. Open addressing in one flat array, so that it stays small under the sanitizers. Owned by the solver.
class TranspositionTable {
public:
    // Past this many entries the table stops growing; the search stays exact, only slower.
    static constexpr std::size_t MAX_ENTRIES = 2'000'000;

    struct Key {
        std::array<std::uint64_t, 4> colours{};
        std::uint8_t context = 0;
        bool operator==(const Key&) const = default;
    };

    // The depth stored for the key, or -1.
    int find(const Key& key) const;
    // Keeps the larger of the stored and the given depth; nothing once the table is full.
    void raise(const Key& key, int depth);
    void clear();
    std::size_t size() const { return _size; }

private:
    struct Slot {
        Key key;
        std::uint8_t depth = 0;
        bool used = false;
    };

    static std::size_t hashOf(const Key& key);
    std::size_t slotOf(const Key& key) const;
    void grow();

    std::vector<Slot> _slots;
    std::size_t _size = 0;
};

}  // namespace pelk::tools
