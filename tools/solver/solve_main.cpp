// solve: decides one Klondike deal file and prints the verdict and the winning line.
//
//   solve [--draw 1|3] [--states N] [--seconds S] [--plain] [--best-first] [--seed N] [DEAL_FILE]
//
// With --seed the deal is the generator's shuffle of that seed instead of a file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "KlondikeSolver.h"

namespace {

// Returns the exit code 2 so that callers can print the help and leave in one statement.
int usage() {
    std::fprintf(stderr,
                 "usage: solve [--draw 1|3] [--states N] [--seconds S] [--plain] [--best-first] "
                 "(--seed N | DEAL_FILE)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    solver::SolverOptions options;
    std::string path;
    bool haveSeed = false;
    unsigned long long seed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i on to the option's value, so the loop does not read it again as an argument.
        // Gives null when the option is the last word.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--draw") {
            const char* v = value();
            if (!v) return usage();
            options.drawCount = std::atoi(v);
        } else if (arg == "--states") {
            const char* v = value();
            if (!v) return usage();
            options.maxStates = std::strtoull(v, nullptr, 10);
        } else if (arg == "--seconds") {
            const char* v = value();
            if (!v) return usage();
            options.maxSeconds = std::atof(v);
        } else if (arg == "--best-first") {
            options.bestFirst = true;
        } else if (arg == "--plain") {
            // The reference search: no pruning, strict safe moves, no probe.
            options.dominance = false;
            options.looseSafety = false;
            options.probeStates = 0;
        } else if (arg == "--seed") {
            const char* v = value();
            if (!v) return usage();
            haveSeed = true;
            // Base 0 takes the notation from the prefix: 0x10 is 16, 010 is 8 and 10 is ten.
            seed = std::strtoull(v, nullptr, 0);
        } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
            path = arg;
        } else {
            return usage();
        }
    }
    // Also catches a value that is not a number, for which atoi gives 0.
    if (options.drawCount != 1 && options.drawCount != 3) return usage();
    solver::KlondikeDeal deal;
    // A separate flag is needed because 0 is a valid seed. When both a seed and a file are given,
    // the seed wins and the file is not opened.
    if (haveSeed) {
        deal = solver::KlondikeDeal::shuffled(seed);
    } else {
        if (path.empty()) return usage();
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const auto parsed = solver::KlondikeDeal::parse(text.str(), &error);
        if (!parsed) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return 2;
        }
        deal = *parsed;
    }
    const solver::SolverResult result = solver::KlondikeSolver(options).solve(deal);
    std::printf("# %s draw %d: %llu states, %.3f s\n", solver::verdictName(result.verdict),
                options.drawCount, static_cast<unsigned long long>(result.states), result.seconds);
    // The line is printed as it is, with no format characters interpreted.
    std::fputs(solver::formatLine(result.line).c_str(), stdout);
    // The exit code tells scripts the outcome: 0 for a win, 1 for any other verdict, while 2 is
    // kept for bad arguments or a deal that does not parse.
    return result.verdict == solver::Verdict::Won ? 0 : 1;
}
