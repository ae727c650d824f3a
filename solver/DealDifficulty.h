#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace solver {

enum class Difficulty { Easy, Medium, Hard };

// How hard a won deal is for a player, from the solver's effort (states searched before
// the line was found) and the length of the winning line under that draw count: each
// scores 0 to 2, and a sum of 0 or 1 is easy, 2 medium, 3 or more hard.
Difficulty rateDifficulty(uint64_t states, std::size_t moves, int drawCount);

// "easy", "medium", "hard".
const char* difficultyName(Difficulty difficulty);
std::optional<Difficulty> parseDifficulty(std::string_view name);

}  // namespace solver
