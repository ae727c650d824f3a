// generate_deals: makes res/winablegames (deal files, both winning lines, manifest).
//
//   generate_deals [--folder DIR] [--first N] [--last N] [--seed BASE] [--states N]
//                  [--threads N]
//
// Stop it at any time; run it again with the same arguments and it skips the numbers
// already complete and goes on with the next seed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DealGenerator.h"

int main(int argc, char** argv) {
    solver::DealGenerator::Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "missing value after %s\n", arg.c_str());
            return 2;
        }
        const char* value = argv[++i];
        if (arg == "--folder") {
            settings.folder = value;
        } else if (arg == "--first") {
            settings.firstNumber = std::atoi(value);
        } else if (arg == "--last") {
            settings.lastNumber = std::atoi(value);
        } else if (arg == "--seed") {
            settings.baseSeed = std::strtoull(value, nullptr, 0);
        } else if (arg == "--states") {
            settings.maxStates = std::strtoull(value, nullptr, 10);
        } else if (arg == "--threads") {
            settings.threads = std::atoi(value);
        } else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    return solver::DealGenerator(settings).run() ? 0 : 1;
}
