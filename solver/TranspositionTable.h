#pragma once

#include <cstdint>
#include <vector>

namespace solver {

// The set of table states already searched, keyed by a 128-bit fingerprint of the
// canonical state. Open addressing with linear probing; the all-zero key marks a free
// slot, so callers never pass one.
class TranspositionTable {
  public:
    struct Key {
        uint64_t a = 0;
        uint64_t b = 0;
        bool operator==(const Key& other) const = default;
    };

    explicit TranspositionTable(int initialBits = 16);

    // True when the key was not there yet (and is now).
    bool insert(const Key& key);
    bool contains(const Key& key) const;

    uint64_t size() const { return size_; }
    uint64_t bytes() const { return slots_.size() * sizeof(Key); }
    // What the table holds at its peak during the next insert: while growing, the old
    // slots and the twice as many new ones.
    uint64_t bytesOfNextInsert() const { return needsGrowth() ? 3 * bytes() : bytes(); }
    void clear();

  private:
    bool needsGrowth() const { return (size_ + 1) * 4 > slots_.size() * 3; }
    void grow();

    std::vector<Key> slots_;
    uint64_t mask_;
    uint64_t size_ = 0;
};

}  // namespace solver
