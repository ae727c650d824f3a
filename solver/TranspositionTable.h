#pragma once

#include <cstddef>
#include <cstdint>

namespace solver {

// The set of table states already searched, keyed by a 128-bit fingerprint of the
// canonical state. Open addressing with linear probing; an all-zero slot is free.
//
// Wide slots keep the whole fingerprint (16 bytes a state). Compact slots keep 64 bits
// of it in 8 bytes: the top bits of `a`, which also place the slot, and the top bits of
// `b`. Two states then share a slot only when all 64 bits agree; with n states held the
// chance that any one of them is taken for another is about n^2 / 2^65, under 10^-5 for
// the 20 million a 256 MB search holds, and a state taken for another is only ever a
// branch left out, which rarely decides a verdict.
class TranspositionTable {
  public:
    struct Key {
        uint64_t a = 0;
        uint64_t b = 0;
        bool operator==(const Key& other) const = default;
    };

    // `budgetBytes` (compact slots only; 0: none) bounds what the table holds at once,
    // growing included: the last growth takes whatever the budget leaves instead of
    // doubling, so little of the budget goes unused.
    explicit TranspositionTable(int initialBits = 16, bool compact = false,
                                uint64_t budgetBytes = 0);
    ~TranspositionTable();
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    // True when the key was not there yet (and is now).
    bool insert(const Key& key);
    bool contains(const Key& key) const;
    // Starts fetching the key's slot into the cache, for an insert soon after.
    void prefetch(const Key& key) const;

    uint64_t size() const { return size_; }
    uint64_t bytes() const { return wordCount_ * sizeof(uint64_t); }
    // What the table holds at its peak during the next insert: while growing, the old
    // slots and the new ones. Past the budget when the table can grow no further.
    uint64_t bytesOfNextInsert() const;
    void clear();

  private:
    bool needsGrowth() const { return (size_ + 1) * 4 > slotCount_ * 3; }
    uint64_t grownSlots() const;
    void grow();
    uint64_t home(uint64_t high) const;
    bool insertWords(uint64_t first, uint64_t second);

    // Zeroed memory straight from the system, in huge pages where it allows them: the
    // table is looked up at random, and with small pages nearly every lookup of a large
    // table would also miss the address cache.
    static uint64_t* allocate(size_t words);
    static void release(uint64_t* words, size_t count);

    bool compact_;
    uint64_t budgetBytes_;
    int width_;  // words a slot
    uint64_t slotCount_;
    size_t wordCount_;
    uint64_t* words_;
    uint64_t size_ = 0;
};

}  // namespace solver
