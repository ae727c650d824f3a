#include "cards/GameRandom.h"

#include <array>

namespace {

std::mt19937_64 fromEntropy() {
    std::random_device device;
    std::array<std::random_device::result_type, std::mt19937_64::state_size> words{};
    for (auto& word : words) word = device();
    std::seed_seq seeds(words.begin(), words.end());
    return std::mt19937_64(seeds);
}

}  // namespace

std::mt19937_64& GameRandom::generator() {
    static std::mt19937_64 engine = fromEntropy();
    return engine;
}

int GameRandom::below(int n) {
    if (n < 2) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(generator());
}

void GameRandom::setSeed(long seed) {
    generator().seed(static_cast<std::uint64_t>(seed));
}

void GameRandom::seedFromEntropy() {
    generator() = fromEntropy();
}
