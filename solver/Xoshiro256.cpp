/*
 * Fills four state words from one seed and steps them with shifts, xors and rotations; each draw
 * changes the state, so results depend on the order of calls.
 */
#include "Xoshiro256.h"

namespace solver {

namespace {
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

uint64_t Xoshiro256::splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

Xoshiro256::Xoshiro256(uint64_t seed) {
    for (uint64_t& word : s_) word = splitmix64(seed);
}

uint64_t Xoshiro256::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// bound must not be zero, as it divides. For bound 10 the limit ends in 610, so the six highest
// values are redrawn.
uint64_t Xoshiro256::below(uint64_t bound) {
    // Reject the top sliver of the range that would favour small results.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    do {
        x = next();
    } while (x >= limit);
    return x % bound;
}

}  // namespace solver
