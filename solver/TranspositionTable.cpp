#include "TranspositionTable.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace solver {

namespace {

// A compact slot: the top 28 bits of `a` (they also place the slot, up to 2^28 slots)
// and the top 36 bits of `b`.
constexpr uint64_t kHighMask = ~uint64_t{0} << 36;

uint64_t compactWord(const TranspositionTable::Key& key) {
    const uint64_t word = (key.a & kHighMask) | key.b >> 28;
    return word == 0 ? 1 : word;
}

}  // namespace

TranspositionTable::TranspositionTable(int initialBits, bool compact, uint64_t budgetBytes)
    : compact_(compact),
      budgetBytes_(compact ? budgetBytes : 0),
      width_(compact ? 1 : 2),
      slotCount_(uint64_t{1} << initialBits),
      wordCount_(slotCount_ * static_cast<uint64_t>(width_)),
      words_(allocate(wordCount_)) {}

TranspositionTable::~TranspositionTable() {
    release(words_, wordCount_);
}

uint64_t* TranspositionTable::allocate(size_t words) {
    const size_t bytes = words * sizeof(uint64_t);
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<uint64_t*>(memory);
}

void TranspositionTable::release(uint64_t* words, size_t count) {
    munmap(words, count * sizeof(uint64_t));
}

// Slots are placed by the top 32 bits of `a` scaled to the slot count (below 2^32), so
// any count works.
uint64_t TranspositionTable::home(uint64_t high) const {
    return ((high >> 32) * slotCount_) >> 32;
}

bool TranspositionTable::insert(const Key& key) {
    // Up to three quarters full: linear probing stays short with well-mixed keys.
    if (needsGrowth()) grow();
    if (compact_) return insertWords(compactWord(key), 0);
    return insertWords(key.a, key.b);
}

bool TranspositionTable::insertWords(uint64_t first, uint64_t second) {
    const uint64_t high = compact_ ? first & kHighMask : first;
    uint64_t i = home(high);
    while (true) {
        uint64_t* slot = &words_[i * static_cast<uint64_t>(width_)];
        const bool free = compact_ ? slot[0] == 0 : slot[0] == 0 && slot[1] == 0;
        if (free) {
            slot[0] = first;
            if (!compact_) slot[1] = second;
            ++size_;
            return true;
        }
        if (slot[0] == first && (compact_ || slot[1] == second)) return false;
        if (++i == slotCount_) i = 0;
    }
}

void TranspositionTable::prefetch(const Key& key) const {
    const uint64_t high = compact_ ? compactWord(key) & kHighMask : key.a;
    __builtin_prefetch(&words_[home(high) * static_cast<uint64_t>(width_)]);
}

bool TranspositionTable::contains(const Key& key) const {
    const uint64_t first = compact_ ? compactWord(key) : key.a;
    uint64_t i = home(compact_ ? first & kHighMask : first);
    while (true) {
        const uint64_t* slot = &words_[i * static_cast<uint64_t>(width_)];
        if (compact_ ? slot[0] == 0 : slot[0] == 0 && slot[1] == 0) return false;
        if (slot[0] == first && (compact_ || slot[1] == key.b)) return true;
        if (++i == slotCount_) i = 0;
    }
}

// Doubling, except near the budget: when the doubling after this one could not fit, this
// growth takes all the budget leaves beside the old slots (at least twice the old count
// then), and once not even a quarter more fits, the table cannot grow.
uint64_t TranspositionTable::grownSlots() const {
    const uint64_t doubled = 2 * slotCount_;
    if (budgetBytes_ == 0) return doubled;
    const uint64_t budget = budgetBytes_ / sizeof(uint64_t);
    if (budget >= 6 * slotCount_) return doubled;
    const uint64_t room = budget > slotCount_ ? budget - slotCount_ : 0;
    return room >= slotCount_ + slotCount_ / 4 ? room : 0;
}

uint64_t TranspositionTable::bytesOfNextInsert() const {
    if (!needsGrowth()) return bytes();
    const uint64_t grown = grownSlots();
    // A table that cannot grow would need a doubling, which is past the budget.
    const uint64_t slots = grown > 0 ? grown : 2 * slotCount_;
    return bytes() + slots * static_cast<uint64_t>(width_) * sizeof(uint64_t);
}

void TranspositionTable::clear() {
    std::memset(words_, 0, wordCount_ * sizeof(uint64_t));
    size_ = 0;
}

void TranspositionTable::grow() {
    uint64_t grown = grownSlots();
    if (grown == 0) grown = 2 * slotCount_;
    uint64_t* const old = words_;
    const size_t oldCount = wordCount_;
    wordCount_ = grown * static_cast<uint64_t>(width_);
    words_ = allocate(wordCount_);
    slotCount_ = grown;
    size_ = 0;
    for (size_t i = 0; i < oldCount; i += static_cast<size_t>(width_)) {
        const uint64_t second = compact_ ? 0 : old[i + 1];
        if (old[i] != 0 || second != 0) insertWords(old[i], second);
    }
    release(old, oldCount);
}

}  // namespace solver
