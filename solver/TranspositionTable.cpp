#include "TranspositionTable.h"

namespace solver {

TranspositionTable::TranspositionTable(int initialBits)
    : slots_(uint64_t{1} << initialBits), mask_((uint64_t{1} << initialBits) - 1) {}

bool TranspositionTable::insert(const Key& key) {
    // Up to three quarters full: linear probing stays short with well-mixed keys, and
    // the table (the solver's only large memory) stays half the size of a half-full one.
    if (needsGrowth()) grow();
    uint64_t i = key.a & mask_;
    while (true) {
        Key& slot = slots_[i];
        if (slot.a == 0 && slot.b == 0) {
            slot = key;
            ++size_;
            return true;
        }
        if (slot == key) return false;
        i = (i + 1) & mask_;
    }
}

bool TranspositionTable::contains(const Key& key) const {
    uint64_t i = key.a & mask_;
    while (true) {
        const Key& slot = slots_[i];
        if (slot.a == 0 && slot.b == 0) return false;
        if (slot == key) return true;
        i = (i + 1) & mask_;
    }
}

void TranspositionTable::clear() {
    std::fill(slots_.begin(), slots_.end(), Key{});
    size_ = 0;
}

void TranspositionTable::grow() {
    std::vector<Key> old;
    old.swap(slots_);
    slots_.assign(old.size() * 2, Key{});
    mask_ = slots_.size() - 1;
    size_ = 0;
    for (const Key& key : old) {
        if (key.a != 0 || key.b != 0) insert(key);
    }
}

}  // namespace solver
