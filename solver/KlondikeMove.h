#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solver {

// One player action in the game's own words: tap the stock, tap the empty stock, or
// carry `count` cards from pile `from` to pile `to` (pile numbers 0..13 of the table).
struct KlondikeMove {
    enum class Kind { Draw, Recycle, Move };

    Kind kind = Kind::Draw;
    int from = 0;
    int to = 0;
    int count = 0;

    static KlondikeMove draw() { return {Kind::Draw, 0, 0, 0}; }
    static KlondikeMove recycle() { return {Kind::Recycle, 0, 0, 0}; }
    static KlondikeMove move(int fromPile, int toPile, int cards) {
        return {Kind::Move, fromPile, toPile, cards};
    }

    // "draw", "recycle" or "move FROM TO N".
    std::string toString() const;
    static std::optional<KlondikeMove> parse(std::string_view line);

    bool operator==(const KlondikeMove& other) const = default;
};

// A line as text: one move a line, each ended by "\n".
std::string formatLine(const std::vector<KlondikeMove>& line);
// Reads a line back; blank lines are skipped, anything else unreadable fails.
std::optional<std::vector<KlondikeMove>> parseLine(std::string_view text,
                                                   std::string* error = nullptr);

}  // namespace solver
