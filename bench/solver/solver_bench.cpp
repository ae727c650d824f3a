// bench_solver: the solver on a fixed set of seeded random deals, draw one and draw three,
// one thread per deal across all cores.
//
//   bench_solver [--deals N] [--threads N] [--seconds S] [--first-seed N] [--draw 1|3]
//
// For each draw count it prints the share of deals won, lost and still unknown within
// 0.1 s, 1 s, 10 s and 30 s per deal, the median and worst time, and the largest
// transposition table; then the same deals under a plain depth-first search without
// transposition table or pruning at 0.1 s, as the baseline of this machine and run, and
// a check that the unpruned search (with its table) never disagrees on a verdict.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "KlondikeSolver.h"

using namespace solver;

namespace {

struct Outcome {
    Verdict verdict = Verdict::Unknown;
    double seconds = 0;
    uint64_t states = 0;
    uint64_t tableBytes = 0;
};

struct Settings {
    int deals = 1000;
    int threads = 0;
    double seconds = 30;
    uint64_t firstSeed = 1'000'000;
    int onlyDraw = 0;
};

std::vector<Outcome> runAll(const Settings& settings, const SolverOptions& options) {
    std::vector<Outcome> outcomes(static_cast<size_t>(settings.deals));
    std::atomic<int> next{0};
    auto worker = [&] {
        while (true) {
            const int i = next++;
            if (i >= settings.deals) return;
            const KlondikeDeal deal =
                KlondikeDeal::shuffled(settings.firstSeed + static_cast<uint64_t>(i));
            const SolverResult result = KlondikeSolver(options).solve(deal);
            outcomes[static_cast<size_t>(i)] = {result.verdict, result.seconds, result.states,
                                                result.tableBytes};
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < settings.threads; ++t) threads.emplace_back(worker);
    for (std::thread& thread : threads) thread.join();
    return outcomes;
}

double share(const std::vector<Outcome>& outcomes, Verdict verdict, double within) {
    int count = 0;
    for (const Outcome& o : outcomes) count += o.verdict == verdict && o.seconds <= within;
    return 100.0 * count / static_cast<double>(outcomes.size());
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

void report(const char* name, const std::vector<Outcome>& outcomes,
            const std::vector<double>& limits) {
    std::printf("  %s\n", name);
    std::printf("    within      won    lost  unknown  decided\n");
    for (double limit : limits) {
        const double won = share(outcomes, Verdict::Won, limit);
        const double lost = share(outcomes, Verdict::Lost, limit);
        std::printf("    %6.1f s  %5.1f%%  %5.1f%%   %5.1f%%   %5.1f%%\n", limit, won, lost,
                    100 - won - lost, won + lost);
    }
    std::vector<double> times;
    uint64_t biggest = 0;
    uint64_t states = 0;
    for (const Outcome& o : outcomes) {
        times.push_back(o.seconds);
        biggest = std::max(biggest, o.tableBytes);
        states += o.states;
    }
    std::printf(
        "    time per deal: median %.2f ms, 90%% %.2f ms, worst %.3f s; states %.0f per deal; "
        "largest table %.0f MB\n",
        1000 * percentile(times, 0.5), 1000 * percentile(times, 0.9), percentile(times, 1.0),
        static_cast<double>(states) / static_cast<double>(outcomes.size()),
        static_cast<double>(biggest) / (1 << 20));
}

int decidedWithin(const std::vector<Outcome>& outcomes, double limit) {
    int count = 0;
    for (const Outcome& o : outcomes) count += o.verdict != Verdict::Unknown && o.seconds <= limit;
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const char* value = argv[i + 1];
        if (arg == "--deals")
            settings.deals = std::atoi(value);
        else if (arg == "--threads")
            settings.threads = std::atoi(value);
        else if (arg == "--seconds")
            settings.seconds = std::atof(value);
        else if (arg == "--first-seed")
            settings.firstSeed = std::strtoull(value, nullptr, 10);
        else if (arg == "--draw")
            settings.onlyDraw = std::atoi(value);
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (settings.threads <= 0)
        settings.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::printf("%d deals from seed %llu, %d threads, %.0f s budget per deal\n", settings.deals,
                static_cast<unsigned long long>(settings.firstSeed), settings.threads,
                settings.seconds);
    std::vector<double> limits;
    for (double limit : {0.1, 1.0, 10.0, 30.0}) {
        if (limit <= settings.seconds) limits.push_back(limit);
    }

    for (int draw : {1, 3}) {
        if (settings.onlyDraw != 0 && draw != settings.onlyDraw) continue;
        std::printf("\ndraw %d\n", draw);
        std::fflush(stdout);
        SolverOptions options;
        options.drawCount = draw;
        options.maxSeconds = settings.seconds;
        const std::vector<Outcome> solver = runAll(settings, options);
        report("solver", solver, limits);

        SolverOptions plain = options;
        plain.maxSeconds = 0.1;
        plain.transpositions = false;
        plain.dominance = false;
        plain.bestFirst = false;
        const std::vector<Outcome> baseline = runAll(settings, plain);
        report("baseline: depth first, no table, no pruning", baseline, {0.1});
        const int ours = decidedWithin(solver, 0.1);
        const int theirs = decidedWithin(baseline, 0.1);
        std::printf("    decided within 0.1 s: solver %d, baseline %d, ratio %.2f\n", ours, theirs,
                    theirs > 0 ? static_cast<double>(ours) / theirs : 0.0);

        // The pruning must never change a verdict: the unpruned search with its table, on
        // the same deals, within 1 s.
        SolverOptions unpruned = options;
        unpruned.maxSeconds = 1;
        unpruned.dominance = false;
        const std::vector<Outcome> check = runAll(settings, unpruned);
        int compared = 0;
        int disagreements = 0;
        for (size_t i = 0; i < check.size(); ++i) {
            for (const std::vector<Outcome>* other : {&check, &baseline}) {
                const Outcome& o = (*other)[i];
                if (o.verdict == Verdict::Unknown || solver[i].verdict == Verdict::Unknown)
                    continue;
                ++compared;
                if (o.verdict != solver[i].verdict) {
                    ++disagreements;
                    std::printf("    DISAGREEMENT on seed %llu: solver %s, other %s\n",
                                static_cast<unsigned long long>(settings.firstSeed + i),
                                verdictName(solver[i].verdict), verdictName(o.verdict));
                }
            }
        }
        report("unpruned, with table, 1 s", check, {1.0});
        std::printf("    verdicts compared %d, disagreements %d\n", compared, disagreements);
        std::fflush(stdout);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak memory of the process: %.0f MB\n",
                static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
}
