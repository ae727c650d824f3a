/*
 * Collects winnable deal numbers batch by batch and writes them out in one go at the end. The
 * calling thread draws a batch, workers solve it and note each outcome at the number's own
 * position, and after the join the calling thread picks the winners in drawing order. Thread
 * timing therefore cannot affect which numbers are kept or how they are ordered.
 */
#include "PoolGenerator.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include "KlondikeDeal.h"
#include "KlondikeSolver.h"
#include "Xoshiro256.h"

namespace solver {

namespace {

constexpr uint64_t kLastDealNumber = 2147483647;

}  // namespace

bool PoolGenerator::run() const {
    // Candidates in their fixed order; a batch is decided in parallel, kept in order.
    Xoshiro256 random(settings_.seed);
    std::vector<uint64_t> kept;
    const int threads = settings_.threads > 0
                            ? settings_.threads
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    uint64_t tried = 0;
    while (kept.size() < static_cast<size_t>(settings_.count)) {
        std::vector<uint64_t> batch(256);
        for (uint64_t& number : batch) number = 1 + random.below(kLastDealNumber);
        // One char per outcome, because threads write neighbouring elements at once; vector<bool>
        // packs them into shared bits, which would be a data race.
        std::vector<char> won(batch.size(), 0);
        std::atomic<size_t> next{0};
        auto work = [&] {
            // The atomic increment gives each position to one thread only.
            for (size_t i = next++; i < batch.size(); i = next++) {
                SolverOptions options;
                options.drawCount = settings_.drawCount;
                options.maxStates = settings_.maxStates;
                won[i] = KlondikeSolver(options).solve(KlondikeDeal::shuffled(batch[i])).verdict ==
                         Verdict::Won;
            }
        };
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) workers.emplace_back(work);
        for (std::thread& worker : workers) worker.join();
        // Stops inside a batch once the count is reached: with 998 of 1000 kept, two more winners
        // end it, and the rest is neither kept nor counted as tried.
        for (size_t i = 0; i < batch.size() && kept.size() < static_cast<size_t>(settings_.count);
             ++i) {
            ++tried;
            if (won[i] && std::find(kept.begin(), kept.end(), batch[i]) == kept.end())
                kept.push_back(batch[i]);
        }
    }
    std::ofstream out(settings_.file, std::ios::binary | std::ios::trunc);
    for (uint64_t number : kept) out << number << '\n';
    // Closing first flushes the buffer, so the returned stream state includes a failure of that
    // last write.
    out.close();
    std::printf("draw %d: %zu winnable deal numbers of %llu tried, in %s\n", settings_.drawCount,
                kept.size(), static_cast<unsigned long long>(tried), settings_.file.c_str());
    return static_cast<bool>(out);
}

}  // namespace solver
