// bench_solver: the solver on a fixed set of seeded random deals, draw one and draw three,
// one thread per deal across the cores, side by side with the previous solver.
//
//   bench_solver [--deals N] [--threads N] [--seconds S] [--check-seconds S]
//                [--first-seed N] [--draw 1|3] [--seeds N,N,...]
//                [--each 1]
//
// For each draw count it prints the share of deals won, lost and still unknown within
// 0.1 s, 1 s and 10 s per deal, for the solver as it is and for the previous one (run tops
// not all sent up, foundation cards brought down one by one, no dead-end test), both with
// the same memory cap, with the ratio of deals decided; then the soundness check: every
// deal the solver calls lost is searched again by the plain search (no pruning, strict
// safe moves) with a generous budget, and every disagreement is printed. --seeds runs the
// listed deals instead of a range (the hard ones, say); --each 1 prints every deal's
// outcome in both.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "KlondikeSolver.h"

using namespace solver;

namespace {

constexpr uint64_t kMemoryCap = uint64_t{256} << 20;

struct Outcome {
    Verdict verdict = Verdict::Unknown;
    double seconds = 0;
    uint64_t states = 0;
    uint64_t peakBytes = 0;
};

struct Settings {
    int deals = 1000;
    int threads = 0;
    double seconds = 10;
    double checkSeconds = 30;
    uint64_t firstSeed = 1'000'000;
    int onlyDraw = 0;
    std::vector<uint64_t> seeds;  // when given, these deals instead of a range
    bool each = false;            // print every deal's outcome in both searches
};

uint64_t seedOf(const Settings& settings, size_t i) {
    return settings.seeds.empty() ? settings.firstSeed + i : settings.seeds[i];
}

KlondikeDeal dealOf(const Settings& settings, size_t i) {
    return KlondikeDeal::shuffled(seedOf(settings, i));
}

// Runs `solve` on deal i for every i with `wanted(i)`, across the threads.
std::vector<Outcome> runAll(const Settings& settings, const SolverOptions& options,
                            const std::function<bool(size_t)>& wanted) {
    std::vector<Outcome> outcomes(static_cast<size_t>(settings.deals));
    std::atomic<size_t> next{0};
    auto worker = [&] {
        while (true) {
            const size_t i = next++;
            if (i >= outcomes.size()) return;
            if (!wanted(i)) continue;
            const SolverResult result = KlondikeSolver(options).solve(dealOf(settings, i));
            outcomes[i] = {result.verdict, result.seconds, result.states, result.peakBytes};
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

int decidedWithin(const std::vector<Outcome>& outcomes, double limit) {
    int count = 0;
    for (const Outcome& o : outcomes) count += o.verdict != Verdict::Unknown && o.seconds <= limit;
    return count;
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
        biggest = std::max(biggest, o.peakBytes);
        states += o.states;
    }
    std::printf(
        "    time per deal: median %.2f ms, 90%% %.2f ms, worst %.3f s; states %.0f per deal; "
        "largest search %.0f MB\n",
        1000 * percentile(times, 0.5), 1000 * percentile(times, 0.9), percentile(times, 1.0),
        static_cast<double>(states) / static_cast<double>(outcomes.size()),
        static_cast<double>(biggest) / (1 << 20));
}

bool parse(int argc, char** argv, Settings& settings) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const char* value = argv[i + 1];
        if (arg == "--deals")
            settings.deals = std::atoi(value);
        else if (arg == "--threads")
            settings.threads = std::atoi(value);
        else if (arg == "--seconds")
            settings.seconds = std::atof(value);
        else if (arg == "--check-seconds")
            settings.checkSeconds = std::atof(value);
        else if (arg == "--first-seed")
            settings.firstSeed = std::strtoull(value, nullptr, 10);
        else if (arg == "--draw")
            settings.onlyDraw = std::atoi(value);
        else if (arg == "--each")
            settings.each = std::atoi(value) != 0;
        else if (arg == "--seeds") {
            for (const char* at = value; *at != '\0';) {
                char* end = nullptr;
                settings.seeds.push_back(std::strtoull(at, &end, 10));
                if (end == at) {
                    std::fprintf(stderr, "bad seed list %s\n", value);
                    return false;
                }
                at = *end == ',' ? end + 1 : end;
            }
            settings.deals = static_cast<int>(settings.seeds.size());
        } else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return false;
        }
    }
    if (settings.threads <= 0)
        settings.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return true;
}

// The plain search on every deal the solver calls lost; returns the disagreements.
int checkLost(const Settings& settings, const SolverOptions& options,
              const std::vector<Outcome>& solver, int& confirmed) {
    SolverOptions plain = options;
    plain.dominance = false;
    plain.looseSafety = false;
    plain.probeStates = 0;
    plain.deadEnds = false;
    plain.maxSeconds = settings.checkSeconds;
    plain.maxBytes = 4 * kMemoryCap;
    const std::vector<Outcome> check =
        runAll(settings, plain, [&](size_t i) { return solver[i].verdict == Verdict::Lost; });
    int disagreements = 0;
    confirmed = 0;
    for (size_t i = 0; i < check.size(); ++i) {
        if (solver[i].verdict != Verdict::Lost) continue;
        confirmed += check[i].verdict == Verdict::Lost;
        if (check[i].verdict == Verdict::Won) {
            ++disagreements;
            std::printf("    DISAGREEMENT on seed %llu draw %d: solver lost, plain search won\n",
                        static_cast<unsigned long long>(seedOf(settings, i)), options.drawCount);
        }
    }
    return disagreements;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) return 2;
    if (settings.seeds.empty())
        std::printf("%d deals from seed %llu", settings.deals,
                    static_cast<unsigned long long>(settings.firstSeed));
    else
        std::printf("%d given deals", settings.deals);
    std::printf(", %d threads, %.0f s budget per deal\n", settings.threads, settings.seconds);
    std::vector<double> limits;
    for (double limit : {0.1, 1.0, 10.0, 30.0}) {
        if (limit <= settings.seconds) limits.push_back(limit);
    }
    auto all = [](size_t) { return true; };
    int pairs = 0;
    int lostVerdicts = 0;
    int confirmedLost = 0;
    int disagreements = 0;
    for (int draw : {1, 3}) {
        if (settings.onlyDraw != 0 && draw != settings.onlyDraw) continue;
        std::printf("\ndraw %d\n", draw);
        std::fflush(stdout);
        SolverOptions options;
        options.drawCount = draw;
        options.maxSeconds = settings.seconds;
        options.maxBytes = kMemoryCap;
        const std::vector<Outcome> solver = runAll(settings, options, all);
        report("solver (256 MB per search)", solver, limits);

        SolverOptions previous = options;
        previous.parkTops = false;
        previous.deadEnds = false;
        const std::vector<Outcome> before = runAll(settings, previous, all);
        report("previous solver (256 MB per search)", before, limits);
        for (size_t i = 0; settings.each && i < solver.size(); ++i) {
            std::printf(
                "    seed %llu: solver %s %.2f s %llu states, previous %s %.2f s %llu states\n",
                static_cast<unsigned long long>(seedOf(settings, i)),
                verdictName(solver[i].verdict), solver[i].seconds,
                static_cast<unsigned long long>(solver[i].states), verdictName(before[i].verdict),
                before[i].seconds, static_cast<unsigned long long>(before[i].states));
        }
        for (double limit : limits) {
            const int ours = decidedWithin(solver, limit);
            const int theirs = decidedWithin(before, limit);
            std::printf("    decided within %4.1f s: solver %d, previous %d, ratio %.3f\n", limit,
                        ours, theirs, theirs > 0 ? static_cast<double>(ours) / theirs : 0.0);
        }

        int confirmed = 0;
        const int wrong = checkLost(settings, options, solver, confirmed);
        int lost = 0;
        for (const Outcome& o : solver) lost += o.verdict == Verdict::Lost;
        std::printf(
            "    soundness: %d lost verdicts searched again without pruning (%.0f s each): %d "
            "confirmed, %d undecided, %d disagreements\n",
            lost, settings.checkSeconds, confirmed, lost - confirmed - wrong, wrong);
        pairs += settings.deals;
        lostVerdicts += lost;
        confirmedLost += confirmed;
        disagreements += wrong;
        std::fflush(stdout);
    }
    std::printf(
        "\nsoundness over %d (deal, draw) pairs: %d lost verdicts, %d confirmed, %d "
        "disagreements\n",
        pairs, lostVerdicts, confirmedLost, disagreements);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory of the process: %.0f MB\n",
                static_cast<double>(usage.ru_maxrss) / 1024);
    return disagreements == 0 ? 0 : 1;
}
