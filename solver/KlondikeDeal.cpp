/*
 * Builds deals from text or from a seed and writes them back as text. parse and shuffled each fill
 * a local array and make a KlondikeDeal only once it holds all 52 cards, and toText writes such a
 * deal in lines that parse reads back unchanged. parse stops at its first failure and describes it
 * through the optional error string.
 */
#include "KlondikeDeal.h"

#include <cctype>
#include <numeric>

#include "Card.h"
#include "Xoshiro256.h"

namespace solver {

namespace {

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// The leading decimal integer after optional spaces, as the game reads a card line.
std::optional<int> leadingIndex(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) return {};
    int value = 0;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i) {
        value = value * 10 + (line[i] - '0');
        // Stops before a long run of digits can overflow int: value is at most 1000 before a step,
        // so it never passes 10009.
        if (value > 1000) return {};
    }
    return value;
}

}  // namespace

std::optional<KlondikeDeal> KlondikeDeal::parse(std::string_view text, std::string* error) {
    std::array<uint8_t, 52> cards{};
    std::array<bool, 52> seen{};
    int count = 0;
    size_t start = 0;
    while (start <= text.size() && count < kCardCount) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // A short line is skipped, not refused, and does not count as a card: index 7 has to come
        // as "07" or " 7", since a lone "7" is dropped.
        if (line.size() < 2) continue;
        const auto index = leadingIndex(line);
        if (!index || *index >= kCardCount) {
            setError(error, "card line " + std::to_string(count + 1) + " holds no deck index");
            return {};
        }
        if (seen[*index]) {
            setError(error, "card " + std::to_string(*index) + " appears twice");
            return {};
        }
        seen[*index] = true;
        cards[count++] = static_cast<uint8_t>(*index);
    }
    if (count < kCardCount) {
        setError(error, "only " + std::to_string(count) + " card lines");
        return {};
    }
    return KlondikeDeal(cards);
}

KlondikeDeal KlondikeDeal::shuffled(uint64_t seed) {
    Xoshiro256 random(seed);
    std::array<uint8_t, 52> cards{};
    std::iota(cards.begin(), cards.end(), 0);
    // Pass i settles place i, and later passes touch only lower places. The bound i + 1 lets a
    // card stay where it is.
    for (int i = kCardCount - 1; i > 0; --i) {
        const int j = static_cast<int>(random.below(static_cast<uint64_t>(i) + 1));
        std::swap(cards[i], cards[j]);
    }
    return KlondikeDeal(cards);
}

std::string KlondikeDeal::toText() const {
    std::string text;
    text.reserve(kCardCount * 3);
    for (uint8_t card : cards_) {
        // Card 7 becomes "07", which keeps the line at the two characters parse needs.
        text += static_cast<char>('0' + card / 10);
        text += static_cast<char>('0' + card % 10);
        text += '\n';
    }
    return text;
}

}  // namespace solver
