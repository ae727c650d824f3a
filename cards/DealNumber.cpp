/*
 * Turns a deal number into card indices through the solver's own shuffle, draws such numbers at
 * random and reads typed ones.
 */
#include "cards/DealNumber.h"

#include "cards/GameRandom.h"
#include "solver/KlondikeDeal.h"

std::array<int, 52> DealNumber::cards(long number) {
    const solver::KlondikeDeal deal = solver::KlondikeDeal::shuffled(static_cast<uint64_t>(number));
    std::array<int, 52> out{};
    for (int i = 0; i < 52; ++i) out[static_cast<size_t>(i)] = deal.card(i);
    return out;
}

// The range holds 2147483647 numbers, the largest value of a 32-bit int, so the cast below leaves
// no room for a wider one.
long DealNumber::draw() {
    // below(n) gives 0 to n - 1, each equally likely.
    return kFirst + GameRandom::below(static_cast<int>(kLast - kFirst + 1));
}

std::optional<long> DealNumber::parse(const std::string& text) {
    // Ten characters are enough for kLast and keep value far from overflow; leading zeros count
    // towards the ten.
    if (text.empty() || text.size() > 10) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < kFirst || value > kLast) return std::nullopt;
    return static_cast<long>(value);
}
