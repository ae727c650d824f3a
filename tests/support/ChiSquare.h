#pragma once

// Pearson's chi-square test of a table of counts against the counts a uniform process
// gives. Seeded tests use a fixed significance: the seed decides once whether they pass.

#include <cmath>
#include <vector>

namespace testing_support {

struct ChiSquare {
    double statistic = 0;
    int degreesOfFreedom = 0;
    // The value the statistic exceeds with probability 0.001 (Wilson and Hilferty's
    // approximation, good to a fraction of a percent at these sizes).
    double criticalValue() const {
        const double z = 3.090;  // one-sided 0.001 of the standard normal
        const double k = degreesOfFreedom;
        const double a = 2.0 / (9.0 * k);
        return k * std::pow(1.0 - a + z * std::sqrt(a), 3);
    }
    bool uniform() const { return statistic < criticalValue(); }
};

// `counts[row][column]` against `expected` in every cell. Rows and columns both add up to
// fixed totals (a deal holds each card once and fills each place once), so the table has
// (rows - 1) x (columns - 1) degrees of freedom; a single row, with its fixed total, has
// one fewer than it has cells.
//
// The cards of one deal are drawn without putting any back, which makes each count vary
// less or more than independent draws would; `varianceRatio` is that ratio, and the
// statistic is divided by it. A table of cards by place over whole deals of n cards has
// n / (n - 1); k places of n drawn at a time have (n - k) / (n - 1).
inline ChiSquare chiSquare(const std::vector<std::vector<long>>& counts, double expected,
                           double varianceRatio) {
    ChiSquare result;
    for (const auto& row : counts) {
        for (long observed : row) {
            const double d = static_cast<double>(observed) - expected;
            result.statistic += d * d / expected;
        }
    }
    result.statistic /= varianceRatio;
    const int rows = static_cast<int>(counts.size());
    const int columns = static_cast<int>(counts.front().size());
    result.degreesOfFreedom = rows == 1 ? columns - 1 : (rows - 1) * (columns - 1);
    return result;
}

}  // namespace testing_support
