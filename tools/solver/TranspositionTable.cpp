/*
 * Remembers the largest depth recorded for a key in a linear-probed hash table, which raise grows
 * before inserting, so that it stays at most half full and the probe shared with find always meets
 * an empty slot.
 */
#include "TranspositionTable.h"

#include <algorithm>

namespace pelk::tools {

std::size_t TranspositionTable::hashOf(const Key& key) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ key.context;
    for (std::uint64_t w : key.colours) {
        h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 31));
}

std::size_t TranspositionTable::slotOf(const Key& key) const {
    // The mask can stand in for a modulo only because the size is a power of two: 1024, then
    // doubled.
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = hashOf(key) & mask;
    while (_slots[i].used && !(_slots[i].key == key)) i = (i + 1) & mask;
    return i;
}

int TranspositionTable::find(const Key& key) const {
    if (_slots.empty()) return -1;
    const Slot& slot = _slots[slotOf(key)];
    return slot.used ? slot.depth : -1;
}

void TranspositionTable::raise(const Key& key, int depth) {
    if (_size >= MAX_ENTRIES) return;
    // With 1024 slots, the 513th entry gives 1026 > 1024 and doubles them first.
    if ((_size + 1) * 2 > _slots.size()) grow();
    Slot& slot = _slots[slotOf(key)];
    if (!slot.used) {
        slot.used = true;
        slot.key = key;
        slot.depth = 0;
        ++_size;
    }
    slot.depth = static_cast<std::uint8_t>(std::max<int>(slot.depth, depth));
}

void TranspositionTable::grow() {
    std::vector<Slot> old = std::move(_slots);
    _slots.assign(std::max<std::size_t>(1024, old.size() * 2), Slot{});
    // An entry's slot depends on the table size, so used entries are probed afresh; copied by
    // index, they could no longer be found.
    for (const Slot& slot : old) {
        if (slot.used) _slots[slotOf(slot.key)] = slot;
    }
}

void TranspositionTable::clear() {
    _slots = {};
    _size = 0;
}

}  // namespace pelk::tools
