/*
 * Grades a won deal from two scores, search effort and line length, and maps grades to and from
 * names; parseDifficulty compares against difficultyName, so the spellings live in one place.
 */
#include "DealDifficulty.h"

namespace solver {

Difficulty rateDifficulty(uint64_t states, std::size_t moves, int drawCount) {
    const int effort = states <= 1'000 ? 0 : states <= 100'000 ? 1 : 2;
    // Draw three wins in fewer taps of the stock, so its lines are shorter for the same deal.
    const std::size_t longer = drawCount == 3 ? 130 : 150;
    const std::size_t longest = drawCount == 3 ? 150 : 175;
    const int length = moves < longer ? 0 : moves < longest ? 1 : 2;
    const int sum = effort + length;
    // One score alone cannot reach Hard: 200'000 states and 100 moves give 2 + 0, Medium. In draw
    // one, 50'000 states and 180 moves give 1 + 2, Hard.
    return sum <= 1 ? Difficulty::Easy : sum == 2 ? Difficulty::Medium : Difficulty::Hard;
}

const char* difficultyName(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy:
            return "easy";
        case Difficulty::Medium:
            return "medium";
        case Difficulty::Hard:
            break;
    }
    return "hard";
}

std::optional<Difficulty> parseDifficulty(std::string_view name) {
    for (Difficulty d : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
        if (name == difficultyName(d)) return d;
    }
    return std::nullopt;
}

}  // namespace solver
