#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace solver {

// One deal in dealing order: cards 0..27 go to the columns (column k gets k + 1 cards,
// bottom first), cards 28..51 form the stock from its bottom to its top.
class KlondikeDeal {
  public:
    KlondikeDeal() = default;
    explicit KlondikeDeal(const std::array<uint8_t, 52>& cards) : cards_(cards) {}

    // Reads the winnable-deal file format: card lines of two characters or more, each
    // starting with a deck index. Fails unless the first 52 card lines are a permutation.
    static std::optional<KlondikeDeal> parse(std::string_view text, std::string* error = nullptr);

    // A uniformly shuffled deck (Fisher-Yates on our own seeded generator).
    static KlondikeDeal shuffled(uint64_t seed);

    // 52 lines of two-digit, zero-padded deck indices, each ended by "\n".
    std::string toText() const;

    int card(int i) const { return cards_[i]; }
    const std::array<uint8_t, 52>& cards() const { return cards_; }
    bool operator==(const KlondikeDeal& other) const = default;

  private:
    std::array<uint8_t, 52> cards_{};
};

}  // namespace solver
