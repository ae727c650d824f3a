/*
 * Reads the deal, solution and manifest files from disk and checks that they fit together. The two
 * deal tests walk the whole number range; a deal that readDeal reports as unreadable is skipped
 * there, so the files after it are still checked. Solutions are replayed on a RuleCheckerTable for
 * draw one and draw three, and the manifest's ratings are worked out again from its own columns.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "DealDifficulty.h"
#include "RuleCheckerTable.h"

// The shipped daily deals: one file for every number a selectable date can give, each a
// permutation of the deck in 52 two-character lines, and both stored lines winning it.
namespace {

// Both ends belong to the range: 275 + 90 + 1 = 366 numbers.
constexpr int kFirst = -90;
constexpr int kLast = 275;

std::string folder() {
    return std::string(SOLITAIRE_SOURCE_DIR) + "/res/winablegames";
}

std::string readText(const std::string& path) {
    // Binary mode keeps carriage returns, so a deal with CRLF ends fails the two-character check.
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string dealPath(int number) {
    return folder() + "/solitaire" + std::to_string(number) + ".txt";
}

std::string linePath(int number, int draw) {
    return folder() + "/solutions/solitaire" + std::to_string(number) + ".draw" +
           std::to_string(draw) + ".txt";
}

// Fails the test and returns nothing unless the file is 52 lines of two digits.
std::vector<int> readDeal(int number) {
    const std::string text = readText(dealPath(number));
    std::vector<int> deal;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() != 2 || !isdigit(line[0]) || !isdigit(line[1])) {
            ADD_FAILURE() << "file " << number << " has the line \"" << line << "\"";
            return {};
        }
        deal.push_back(std::stoi(line));
    }
    // getline also accepts a last line without its newline, so that is checked on the text itself.
    if (text.empty() || text.back() != '\n' || deal.size() != 52) {
        ADD_FAILURE() << "file " << number << " does not hold 52 card lines";
        return {};
    }
    return deal;
}

}  // namespace

TEST(DealFiles, EveryNumberHoldsADistinctPermutation) {
    std::set<std::vector<int>> seen;
    for (int number = kFirst; number <= kLast; ++number) {
        const std::vector<int> deal = readDeal(number);
        if (deal.empty()) continue;
        std::vector<int> sorted = deal;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 52; ++i) {
            // Once sorted, each card must sit at its own index: with 5 twice and 6 missing,
            // sorted[6] is 5.
            if (sorted[i] != i) {
                ADD_FAILURE() << "file " << number << " is no permutation of 0..51";
                break;
            }
        }
        EXPECT_TRUE(seen.insert(deal).second) << "file " << number << " repeats a deal";
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kLast - kFirst + 1));
}

TEST(DealFiles, BothStoredLinesWinTheirDeal) {
    for (int number = kFirst; number <= kLast; ++number) {
        const std::vector<int> deal = readDeal(number);
        if (deal.empty()) continue;
        for (int draw : {1, 3}) {
            const std::string line = readText(linePath(number, draw));
            ASSERT_FALSE(line.empty()) << "no line for file " << number << " draw " << draw;
            RuleCheckerTable table(deal, draw);
            const ReplayOutcome outcome = replayText(table, line);
            EXPECT_TRUE(outcome.accepted)
                << "file " << number << " draw " << draw << ": " << outcome.error;
            // An accepted line only made allowed moves; 52 foundation cards show that it won.
            EXPECT_EQ(outcome.foundationCards, 52) << "file " << number << " draw " << draw;
        }
    }
}

TEST(DealFiles, ManifestNamesEveryFile) {
    std::istringstream in(readText(folder() + "/manifest.tsv"));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.rfind("number\tseed\t", 0), 0u);
    std::set<int> numbers;
    while (std::getline(in, line)) {
        // stoi stops at the tab, so this takes the first column alone.
        numbers.insert(std::stoi(line));
        // The ratings follow from the states and the lines' lengths.
        std::istringstream row(line);
        int number = 0;
        std::string seed, candidate, easy1, easy3, seconds;
        size_t moves1 = 0, moves3 = 0;
        uint64_t states1 = 0, states3 = 0;
        // Fields are split at white space, so their order must match the file's columns; an empty
        // one would shift the rest.
        row >> number >> seed >> candidate >> moves1 >> moves3 >> states1 >> states3 >> seconds >>
            easy1 >> easy3;
        EXPECT_EQ(easy1, solver::difficultyName(solver::rateDifficulty(states1, moves1, 1)))
            << number;
        EXPECT_EQ(easy3, solver::difficultyName(solver::rateDifficulty(states3, moves3, 3)))
            << number;
    }
    // The set drops repeats, so 366 different numbers with these two ends leave no gap between
    // them.
    EXPECT_EQ(numbers.size(), static_cast<size_t>(kLast - kFirst + 1));
    EXPECT_EQ(*numbers.begin(), kFirst);
    EXPECT_EQ(*numbers.rbegin(), kLast);
}
