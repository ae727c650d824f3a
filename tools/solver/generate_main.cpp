// generate_deals: makes res/winablegames (deal files, both winning lines, manifest), or with
// --pool a file of winnable deal numbers for one draw count (res/winnable).
//
//   generate_deals [--folder DIR] [--first N] [--last N] [--seed BASE] [--states N]
//                  [--threads N]
//   generate_deals --pool FILE --draw 1|3 [--count N] [--seed S] [--states N] [--threads N]
//
// Stop the first at any time; run it again with the same arguments and it skips the
// numbers already complete and goes on with the next seed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DealGenerator.h"
#include "PoolGenerator.h"

int main(int argc, char** argv) {
    solver::DealGenerator::Settings settings;
    solver::PoolGenerator::Settings pool;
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
            pool.seed = settings.baseSeed;
        } else if (arg == "--states") {
            settings.maxStates = std::strtoull(value, nullptr, 10);
            pool.maxStates = settings.maxStates;
        } else if (arg == "--threads") {
            settings.threads = std::atoi(value);
            pool.threads = settings.threads;
        } else if (arg == "--pool") {
            pool.file = value;
        } else if (arg == "--draw") {
            pool.drawCount = std::atoi(value);
        } else if (arg == "--count") {
            pool.count = std::atoi(value);
        } else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (!pool.file.empty()) {
        if (pool.drawCount != 1 && pool.drawCount != 3) {
            std::fprintf(stderr, "--draw takes 1 or 3\n");
            return 2;
        }
        return solver::PoolGenerator(pool).run() ? 0 : 1;
    }
    return solver::DealGenerator(settings).run() ? 0 : 1;
}
