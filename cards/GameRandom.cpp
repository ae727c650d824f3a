#include "cards/GameRandom.h"

#include <array>
#include <exception>

namespace {

using SeedWords = std::array<std::random_device::result_type, std::mt19937_64::state_size>;

void fill(std::random_device& device, SeedWords& words) {
    for (auto& word : words) word = device();
}

// The kernel's pool first: the default device may be the processor's RDSEED, which takes
// some 15 microseconds a word on some machines (5 ms for the 312 words here, paid on the
// first deal of every run or at the start). Where the pool cannot be opened, the default.
std::mt19937_64 fromEntropy() {
    SeedWords words{};
    try {
        std::random_device pool("/dev/urandom");
        fill(pool, words);
    } catch (const std::exception&) {
        std::random_device device;
        fill(device, words);
    }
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
