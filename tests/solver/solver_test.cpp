#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

#include "Card.h"
#include "DealDifficulty.h"
#include "KlondikeDeal.h"
#include "KlondikeMove.h"
#include "KlondikeSolver.h"
#include "PositionPiles.h"
#include "RuleCheckerTable.h"

using namespace solver;

namespace {

// Suits by name for readable positions: 0 and 3 black, 1 and 2 red.
constexpr int kSpades = 0;
constexpr int kHearts = 1;

int card(int value, int suit) {
    return cardIndex(value, suit);
}

SolverResult solveWith(const KlondikePosition& position, int draw, bool dominance = true,
                       bool bestFirst = false) {
    std::string error;
    EXPECT_TRUE(position.isValid(&error)) << error;
    SolverOptions options;
    options.drawCount = draw;
    options.dominance = dominance;
    options.bestFirst = bestFirst;
    options.maxStates = 200'000;
    return KlondikeSolver(options).solve(position);
}

ReplayOutcome replayFrom(const KlondikePosition& position, int draw, const SolverResult& result) {
    RuleCheckerTable table(pilesOf(position), draw);
    return replayText(table, formatLine(result.line));
}

// Only the spades are out: A under the king of hearts, the others stuck under and on
// spades that nothing of the other colour can take, and every column taken, so the king
// has nowhere to go and the ace stays buried.
KlondikePosition kingOverTheOnlyAce() {
    KlondikePosition p;
    p.foundation = {0, 11, 13, 13};
    p.faceDown[0] = {card(1, kSpades)};
    p.faceUp[0] = {card(13, kHearts)};
    p.faceDown[1] = {card(12, kHearts)};
    p.faceUp[1] = {card(2, kSpades)};
    p.faceDown[2] = {card(3, kSpades)};
    p.faceUp[2] = {card(4, kSpades)};
    p.faceDown[3] = {card(5, kSpades)};
    p.faceUp[3] = {card(6, kSpades)};
    p.faceDown[4] = {card(7, kSpades)};
    p.faceUp[4] = {card(8, kSpades)};
    p.faceDown[5] = {card(9, kSpades)};
    p.faceUp[5] = {card(10, kSpades)};
    p.faceDown[6] = {card(11, kSpades), card(12, kSpades)};
    p.faceUp[6] = {card(13, kSpades)};
    return p;
}

// The king of spades has to go up first to turn up the queen of hearts; then the queen
// and the king of hearts follow.
KlondikePosition wonInThree() {
    KlondikePosition p;
    p.foundation = {12, 11, 13, 13};
    p.faceDown[0] = {card(12, kHearts)};
    p.faceUp[0] = {card(13, kSpades)};
    p.faceUp[1] = {card(13, kHearts)};
    return p;
}

// Spades 4 to 10 stand alone in the columns; the rest of the spades are in the stock
// with the ace on top, then the three and the two.
KlondikePosition spadesInTheStock() {
    KlondikePosition p;
    p.foundation = {0, 13, 13, 13};
    for (int column = 0; column < 7; ++column) p.faceUp[column] = {card(4 + column, kSpades)};
    // Bottom to top: the ace is drawn first.
    p.stock = {card(13, kSpades), card(12, kSpades), card(11, kSpades),
               card(2, kSpades),  card(3, kSpades),  card(1, kSpades)};
    return p;
}

// The ten of spades lies on the six, over both red jacks: it can neither go up nor onto
// a jack, so the six never comes free.
KlondikePosition tenOverTheSixAndBothJacks() {
    constexpr int kDiamonds = 2;
    KlondikePosition p;
    p.foundation = {5, 10, 10, 13};
    p.faceDown[0] = {card(11, kHearts), card(11, kDiamonds), card(6, kSpades)};
    p.faceUp[0] = {card(10, kSpades)};
    for (int value : {7, 8, 9, 11, 12, 13}) p.stock.push_back(card(value, kSpades));
    for (int suit : {kHearts, kDiamonds}) {
        for (int value : {12, 13}) p.stock.push_back(card(value, suit));
    }
    return p;
}

// The two of spades covers the ace and fits only on a red three, deep in a full
// foundation; a king could come down only into an empty column, and every column holds
// one spade that nothing takes.
KlondikePosition bothRedThreesBuried() {
    KlondikePosition p;
    p.foundation = {0, 13, 13, 13};
    p.faceDown[0] = {card(1, kSpades)};
    p.faceUp[0] = {card(2, kSpades)};
    for (int column = 1; column < 7; ++column) p.faceUp[column] = {card(2 + column, kSpades)};
    for (int value = 9; value <= 13; ++value) p.stock.push_back(card(value, kSpades));
    return p;
}

// The eight of spades lies on the nine of diamonds, which has to go up first, in a run
// on the nine of hearts: the run goes onto the jack of hearts, and the eight then onto
// the nine of hearts, the card that was under it.
KlondikePosition runUncoversItsParent() {
    constexpr int kDiamonds = 2;
    constexpr int kClubs = 3;
    KlondikePosition p;
    p.foundation = {6, 8, 8, 9};
    p.faceDown[0] = {card(9, kHearts)};
    p.faceUp[0] = {card(10, kClubs), card(9, kDiamonds), card(8, kSpades)};
    p.faceUp[1] = {card(11, kHearts)};
    p.faceDown[2] = {card(11, kClubs), card(11, kSpades), card(7, kSpades)};
    p.faceUp[2] = {card(10, kDiamonds)};
    for (int value : {9, 10, 12, 13}) p.stock.push_back(card(value, kSpades));
    for (int value : {10, 12, 13}) p.stock.push_back(card(value, kHearts));
    for (int value : {11, 12, 13}) p.stock.push_back(card(value, kDiamonds));
    for (int value : {12, 13}) p.stock.push_back(card(value, kClubs));
    return p;
}

}  // namespace

TEST(KlondikeSolver, WinsInThreeMovesAndTheLineReplays) {
    const KlondikePosition position = wonInThree();
    for (int draw : {1, 3}) {
        const SolverResult result = solveWith(position, draw);
        ASSERT_EQ(result.verdict, Verdict::Won);
        EXPECT_EQ(formatLine(result.line), "move 0 7 1\nmove 0 8 1\nmove 1 8 1\n");
        const ReplayOutcome replay = replayFrom(position, draw, result);
        EXPECT_TRUE(replay.accepted) << replay.error;
        EXPECT_EQ(replay.foundationCards, 52);
    }
}

TEST(KlondikeSolver, ProvesLostWhenAKingCoversTheOnlyCardThatFreesIt) {
    const KlondikePosition position = kingOverTheOnlyAce();
    for (int draw : {1, 3}) {
        for (bool dominance : {true, false}) {
            const SolverResult result = solveWith(position, draw, dominance);
            EXPECT_EQ(result.verdict, Verdict::Lost) << "draw " << draw;
            EXPECT_TRUE(result.line.empty());
        }
    }
}

TEST(KlondikeSolver, KingIntoAnEmptyColumnFreesTheAce) {
    // The same king over the same ace, but with free columns: the king's move is the
    // only way in, and the rest of the spades come from the stock, the three first.
    KlondikePosition position;
    position.foundation = {0, 11, 13, 13};
    position.faceDown[0] = {card(1, kSpades)};
    position.faceUp[0] = {card(13, kHearts)};
    position.faceDown[1] = {card(12, kHearts)};
    position.faceUp[1] = {card(2, kSpades)};
    for (int value = 13; value >= 3; --value) position.stock.push_back(card(value, kSpades));
    const SolverResult result = solveWith(position, 1);
    ASSERT_EQ(result.verdict, Verdict::Won);
    EXPECT_EQ(result.line.front(), KlondikeMove::move(0, 2, 1));
    const ReplayOutcome replay = replayFrom(position, 1, result);
    EXPECT_TRUE(replay.accepted) << replay.error;
    EXPECT_EQ(replay.foundationCards, 52);
}

TEST(KlondikeSolver, DrawThreeKeepsTheNeededCardUnderCover) {
    // Draw one deals the ace first; draw three always shows it under the three and the
    // two, which nothing can take, so it never comes free.
    const KlondikePosition position = spadesInTheStock();
    const SolverResult one = solveWith(position, 1);
    ASSERT_EQ(one.verdict, Verdict::Won);
    const ReplayOutcome replay = replayFrom(position, 1, one);
    EXPECT_TRUE(replay.accepted) << replay.error;
    EXPECT_EQ(replay.foundationCards, 52);
    for (bool dominance : {true, false}) {
        EXPECT_EQ(solveWith(position, 3, dominance).verdict, Verdict::Lost);
    }
}

TEST(KlondikeSolver, CoveredWasteWaitsForTheTurnOver) {
    // The ace lies covered in pile 13 with the two and three under it; the visible waste
    // is empty, so the ace comes back only after the stock is turned over.
    KlondikePosition position = spadesInTheStock();
    position.stock = {card(11, kSpades), card(12, kSpades), card(13, kSpades)};
    position.coveredWaste = {card(3, kSpades), card(2, kSpades), card(1, kSpades)};
    const SolverResult result = solveWith(position, 3);
    ASSERT_EQ(result.verdict, Verdict::Won);
    ASSERT_GE(result.line.size(), 3u);
    EXPECT_EQ(result.line[0], KlondikeMove::draw());
    EXPECT_EQ(result.line[1], KlondikeMove::recycle());
    EXPECT_EQ(result.line[2], KlondikeMove::draw());
    const ReplayOutcome replay = replayFrom(position, 3, result);
    EXPECT_TRUE(replay.accepted) << replay.error;
    EXPECT_EQ(replay.foundationCards, 52);
}

TEST(KlondikeSolver, FoundationCardComesBackToHoldAnother) {
    // The two of spades covers the ace and fits only on a red three, and both red threes
    // are up already: one of them has to come back down.
    KlondikePosition position;
    position.foundation = {0, 3, 13, 13};
    position.faceDown[0] = {card(1, kSpades)};
    position.faceUp[0] = {card(2, kSpades)};
    position.faceUp[1] = {card(4, kSpades)};
    for (int value = 13; value >= 4; --value) position.stock.push_back(card(value, kHearts));
    for (int value = 13; value >= 5; --value) position.stock.push_back(card(value, kSpades));
    position.stock.push_back(card(3, kSpades));
    for (bool dominance : {true, false}) {
        const SolverResult result = solveWith(position, 1, dominance, !dominance);
        ASSERT_EQ(result.verdict, Verdict::Won);
        bool cameDown = false;
        for (const KlondikeMove& move : result.line) {
            cameDown |= move.kind == KlondikeMove::Kind::Move && move.from >= 7 && move.from <= 10;
        }
        EXPECT_TRUE(cameDown);
        const ReplayOutcome replay = replayFrom(position, 1, result);
        EXPECT_TRUE(replay.accepted) << replay.error;
        EXPECT_EQ(replay.foundationCards, 52);
    }
}

TEST(KlondikeSolver, TwoFoundationCardsComeBackAsALadder) {
    // The two of spades covers the ace and fits only on the three of hearts, which is up
    // (the three of diamonds is buried in its foundation) and fits only on the four of
    // clubs, up too (the four of spades lies under the ace). So the four of clubs comes
    // down onto the five of hearts, the three of hearts onto it, then the two: two
    // foundation cards come back, one onto the other.
    constexpr int kDiamonds = 2;
    constexpr int kClubs = 3;
    KlondikePosition position;
    position.foundation = {0, 3, 13, 4};
    position.faceDown[0] = {card(4, kSpades), card(1, kSpades)};
    position.faceUp[0] = {card(2, kSpades)};
    position.faceUp[1] = {card(5, kHearts)};
    for (int value = 13; value >= 6; --value)
        position.faceUp[2].push_back(card(value, value % 2 == 1 ? kClubs : kHearts));
    for (int value : {13, 11, 9, 7, 4}) position.stock.push_back(card(value, kHearts));
    for (int value : {12, 10, 8, 6, 5}) position.stock.push_back(card(value, kClubs));
    for (int value = 13; value >= 5; --value) position.stock.push_back(card(value, kSpades));
    position.stock.push_back(card(3, kSpades));
    ASSERT_EQ(position.foundation[kDiamonds], 13);
    for (int draw : {1, 3}) {
        for (bool dominance : {true, false}) {
            const SolverResult result = solveWith(position, draw, dominance);
            ASSERT_EQ(result.verdict, Verdict::Won) << draw << dominance;
            // The four of clubs and the three of hearts come down (among others, maybe).
            std::vector<int> cameDown;
            for (const KlondikeMove& move : result.line) {
                if (move.kind == KlondikeMove::Kind::Move && move.from >= 7 && move.from <= 10)
                    cameDown.push_back(move.from - 7);
            }
            auto came = [&](int suit) {
                return std::find(cameDown.begin(), cameDown.end(), suit) != cameDown.end();
            };
            EXPECT_TRUE(came(kClubs) && came(kHearts)) << formatLine(result.line);
            const ReplayOutcome replay = replayFrom(position, draw, result);
            EXPECT_TRUE(replay.accepted) << replay.error;
            EXPECT_EQ(replay.foundationCards, 52);
        }
    }
}

// Each hand-made table with the pruned search (every run top sent up, foundation cards
// brought down within a move) and with the plain one, in both draw counts: won, and the
// line replays.
void expectWonEverywhere(const KlondikePosition& position, const char* name) {
    for (int draw : {1, 3}) {
        for (bool dominance : {true, false}) {
            const SolverResult result = solveWith(position, draw, dominance);
            ASSERT_EQ(result.verdict, Verdict::Won) << name << " draw " << draw << dominance;
            const ReplayOutcome replay = replayFrom(position, draw, result);
            EXPECT_TRUE(replay.accepted) << name << ": " << replay.error;
            EXPECT_EQ(replay.foundationCards, 52) << name;
        }
    }
}

// The cards of no foundation, pile or column of `position`, highest first, as the stock
// from its bottom up: the low cards are drawn first.
std::vector<int> restAsStock(const KlondikePosition& position) {
    std::vector<bool> placed(kCardCount, false);
    for (int c = 0; c < kColumnCount; ++c) {
        for (int x : position.faceDown[c]) placed[x] = true;
        for (int x : position.faceUp[c]) placed[x] = true;
    }
    for (int suit = 0; suit < kSuitCount; ++suit) {
        for (int value = 1; value <= position.foundation[suit]; ++value)
            placed[card(value, suit)] = true;
    }
    std::vector<int> stock;
    for (int value = kKing; value >= 1; --value) {
        for (int suit = 0; suit < kSuitCount; ++suit) {
            if (!placed[card(value, suit)]) stock.push_back(card(value, suit));
        }
    }
    return stock;
}

TEST(KlondikeSolver, ParkedCardLetsTheOneUnderItComeDown) {
    // The three of spades covers the two and fits only on the four of hearts, which lies
    // under the five in its foundation (the four of diamonds is buried under the king,
    // and no column can empty). So the five of hearts is parked on the six of clubs, the
    // four comes down onto the five of spades, and the three lands on it: a move with two
    // cards brought down, the first of them not the one landed on.
    constexpr int kDiamonds = 2;
    constexpr int kClubs = 3;
    KlondikePosition position;
    position.foundation = {1, 5, 13, 4};
    position.faceDown[0] = {card(2, kSpades)};
    position.faceUp[0] = {card(3, kSpades)};
    position.faceUp[1] = {card(6, kClubs)};
    position.faceUp[2] = {card(5, kSpades)};
    position.faceUp[3] = {card(13, kSpades)};
    position.faceUp[4] = {card(13, kHearts)};
    position.faceUp[5] = {card(13, kClubs)};
    position.faceDown[6] = {card(6, kSpades)};
    position.faceUp[6] = {card(12, kHearts)};
    position.stock = restAsStock(position);
    ASSERT_EQ(position.foundation[kDiamonds], 13);
    expectWonEverywhere(position, "parked five");
    for (int draw : {1, 3}) {
        const SolverResult result = solveWith(position, draw);
        ASSERT_GE(result.line.size(), 3u);
        EXPECT_EQ(result.line[0], KlondikeMove::move(kFirstFoundationPile + kHearts, 1, 1));
        EXPECT_EQ(result.line[1], KlondikeMove::move(kFirstFoundationPile + kHearts, 2, 1));
        EXPECT_EQ(result.line[2], KlondikeMove::move(0, 2, 1));
    }
}

TEST(KlondikeSolver, LoneCardThatFitsItsFoundationStaysForTheOneThatLandsOnIt) {
    // The five of hearts fits its foundation but lies alone in its column: sent up, it
    // could come back only onto a black six, and both lie under the three of clubs, which
    // the four of clubs covers. So the four has to land on the five where it is (the five
    // of diamonds would need a black six too), and a card that lies on no face-up card
    // never goes up by itself.
    constexpr int kClubs = 3;
    KlondikePosition position;
    position.foundation = {3, 4, 13, 2};
    position.faceUp[0] = {card(5, kHearts)};
    position.faceDown[1] = {card(6, kSpades), card(6, kClubs), card(3, kClubs)};
    position.faceUp[1] = {card(4, kClubs)};
    position.faceUp[2] = {card(13, kSpades)};
    position.faceUp[3] = {card(13, kHearts)};
    position.faceUp[4] = {card(13, kClubs)};
    position.faceUp[5] = {card(12, kHearts)};
    position.faceUp[6] = {card(12, kSpades)};
    position.stock = restAsStock(position);
    expectWonEverywhere(position, "lone five");
    for (int draw : {1, 3}) {
        const SolverResult result = solveWith(position, draw);
        ASSERT_FALSE(result.line.empty());
        EXPECT_EQ(result.line[0], KlondikeMove::move(1, 0, 1));
    }
}

TEST(KlondikeSolver, WasteCardComesDownForALadderThatFreesCardsUnderFoundationTops) {
    // From a random deal's play (seed 5505, draw one, 108 moves in), which the pruned
    // search called lost: the four of spades covers the five of hearts and fits only on
    // the five of diamonds, under the six in its foundation; the six fits only on the
    // seven of clubs, under the eight in its foundation (the eight goes onto the nine of
    // diamonds), and the seven only on the eight of diamonds, in the waste. So the eight
    // of diamonds comes down onto the nine of clubs though no card lands on it at once
    // that is worth it by itself: foundation cards that come down let those under them
    // follow, and that counts as well.
    KlondikePosition position;
    position.faceUp[0] = {48, 47};
    position.faceDown[1] = {26};
    position.faceUp[1] = {49, 44};
    position.faceUp[2] = {50, 45, 42, 39, 32, 29, 24, 21};
    position.faceDown[3] = {51};
    position.faceUp[3] = {34};
    position.faceUp[4] = {46};
    position.faceDown[5] = {41, 40, 8, 0, 16};
    position.faceUp[5] = {13};
    position.faceDown[6] = {20, 43, 9, 28, 25};
    position.faceUp[6] = {38, 35};
    position.foundation = {2, 0, 6, 8};
    position.stock = {17, 37, 33, 12, 36};
    position.waste = {4, 30};
    ASSERT_EQ(position.faceUp[5][0], card(4, kSpades));
    for (bool park : {true, false}) {
        for (bool dominance : {true, false}) {
            SolverOptions options;
            options.drawCount = 1;
            options.dominance = dominance;
            options.parkTops = park;
            options.maxStates = dominance ? 200'000 : 2'000'000;
            const SolverResult result = KlondikeSolver(options).solve(position);
            ASSERT_EQ(result.verdict, Verdict::Won) << park << dominance;
            const ReplayOutcome replay = replayFrom(position, 1, result);
            EXPECT_TRUE(replay.accepted) << replay.error;
            EXPECT_EQ(replay.foundationCards, 52);
        }
    }
}

TEST(KlondikeSolver, GivesUpWithUnknownWhenTheBudgetIsSpent) {
    // A deal that takes more than three states, and a table beyond 4 MB, to decide under
    // either count (one of the benchmark's hardest); with and without the best-first probe.
    const KlondikeDeal deal = KlondikeDeal::shuffled(1'000'378);
    std::atomic<bool> cancelled{true};
    for (int budget = 0; budget < 3; ++budget) {
        for (uint64_t probe : {uint64_t{0}, uint64_t{20'000}}) {
            SolverOptions options;
            options.probeStates = probe;
            if (budget == 0) options.maxStates = 3;
            if (budget == 1) options.maxBytes = 4 << 20;
            if (budget == 2) options.cancel = &cancelled;
            for (int draw : {1, 3}) {
                options.drawCount = draw;
                const SolverResult result = KlondikeSolver(options).solve(deal);
                EXPECT_EQ(result.verdict, Verdict::Unknown) << budget << " " << draw;
                if (budget == 1) {
                    EXPECT_LE(result.peakBytes, uint64_t{4} << 20);
                }
            }
        }
    }
}

TEST(KlondikeSolver, SearchesAgreeOnEasyDeals) {
    // Pruned and plain, best-first and depth-first, must reach the same verdicts; every
    // line replays through the independent checker.
    for (uint64_t seed : {1u, 2u, 3u, 5u, 21u, 64u}) {
        const KlondikeDeal deal = KlondikeDeal::shuffled(seed);
        const std::vector<int> cards(deal.cards().begin(), deal.cards().end());
        for (int draw : {1, 3}) {
            Verdict first = Verdict::Unknown;
            for (int variant = 0; variant < 3; ++variant) {
                SolverOptions options;
                options.drawCount = draw;
                options.maxStates = 100'000;
                options.dominance = variant != 1;
                options.bestFirst = variant != 2;
                const SolverResult result = KlondikeSolver(options).solve(deal);
                if (result.verdict == Verdict::Unknown) continue;
                if (first == Verdict::Unknown) first = result.verdict;
                EXPECT_EQ(result.verdict, first) << "seed " << seed << " draw " << draw;
                if (result.verdict == Verdict::Won) {
                    RuleCheckerTable table(cards, draw);
                    const ReplayOutcome replay = replayText(table, formatLine(result.line));
                    EXPECT_TRUE(replay.accepted) << "seed " << seed << ": " << replay.error;
                    EXPECT_EQ(replay.foundationCards, 52);
                }
            }
            EXPECT_NE(first, Verdict::Unknown) << "seed " << seed << " draw " << draw;
        }
    }
}

TEST(KlondikeDeal, TextRoundTripAndTheGamesLineRules) {
    const KlondikeDeal deal = KlondikeDeal::shuffled(42);
    const std::string text = deal.toText();
    EXPECT_EQ(text.size(), 52u * 3);
    EXPECT_EQ(KlondikeDeal::parse(text), deal);

    // CRLF ends, single digits padded by the carriage return, blank lines skipped.
    std::string loose;
    for (int i = 0; i < 52; ++i) loose += std::to_string(i) + "\r\n" + (i == 10 ? "\n\r\n" : "");
    const auto ordered = KlondikeDeal::parse(loose);
    ASSERT_TRUE(ordered);
    for (int i = 0; i < 52; ++i) EXPECT_EQ(ordered->card(i), i);
}

TEST(KlondikeDeal, RejectsFilesThatAreNoPermutation) {
    std::string twice;
    for (int i = 0; i < 52; ++i)
        twice += (i == 51 ? std::string("00") : std::to_string(100 + i).substr(1)) + "\n";
    std::string error;
    EXPECT_FALSE(KlondikeDeal::parse(twice, &error));
    EXPECT_NE(error.find("twice"), std::string::npos);
    EXPECT_FALSE(KlondikeDeal::parse("00\n01\n", &error));
    EXPECT_FALSE(KlondikeDeal::parse(std::string(52, 'x'), &error));
}

TEST(KlondikeDeal, ShuffleIsSeededAndUniformEnough) {
    EXPECT_EQ(KlondikeDeal::shuffled(7), KlondikeDeal::shuffled(7));
    EXPECT_NE(KlondikeDeal::shuffled(7), KlondikeDeal::shuffled(8));
    // Every card reaches every place: over 2,000 deals no (card, place) pair stays empty.
    std::array<std::array<int, 52>, 52> seen{};
    for (uint64_t seed = 0; seed < 2000; ++seed) {
        const KlondikeDeal deal = KlondikeDeal::shuffled(seed);
        for (int place = 0; place < 52; ++place) ++seen[deal.card(place)][place];
    }
    for (const auto& row : seen) {
        for (int count : row) EXPECT_GT(count, 10);
    }
}

TEST(KlondikeMove, TextForms) {
    struct Case {
        const char* text;
        std::optional<KlondikeMove> move;
    };
    const Case cases[] = {
        {"draw", KlondikeMove::draw()},
        {"recycle\r", KlondikeMove::recycle()},
        {"move 11 7 1", KlondikeMove::move(11, 7, 1)},
        {"move 3 6 12", KlondikeMove::move(3, 6, 12)},
        {"move 3 6", std::nullopt},
        {"move 3 6 1 1", std::nullopt},
        {"move 14 6 1", std::nullopt},
        {"shuffle", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KlondikeMove::parse(c.text), c.move) << c.text;
        if (c.move) {
            EXPECT_EQ(KlondikeMove::parse(c.move->toString()), c.move);
        }
    }
    const auto line = parseLine("draw\n\nmove 0 7 1\n");
    ASSERT_TRUE(line);
    EXPECT_EQ(formatLine(*line), "draw\nmove 0 7 1\n");
}

TEST(KlondikeSolver, PrunedSearchWinsWhatThePlainSearchWins) {
    // Random deals on which the cuts once proved a winnable deal lost, the same way in
    // the first two: a card could go up only with the next of its suit on top of a column (in the
    // first, the two of clubs waiting for the three), and the cards on that next one could
    // leave it only once it fitted its foundation.
    struct Case {
        const char* file;
        int draw;
    };
    // In the third (the benchmark's seed 1000338), a card that fits its foundation on a
    // face-up card stays there for a while, so that the one under it in its foundation can
    // come down: sending every such card up at once lost it. The fourth (seed 1000026) is
    // won through a card landing on a foundation card brought back down for it; a slip in
    // the colour of the cards that may land there lost it.
    const Case cases[] = {{"clubs-wait-draw3.txt", 3},
                          {"clubs-wait-draw1.txt", 1},
                          {"parked-frees-under-draw3.txt", 3},
                          {"parked-lower-lands-draw1.txt", 1}};
    for (const Case& c : cases) {
        const std::string path =
            std::string(SOLITAIRE_SOURCE_DIR) + "/tests/fixtures/deals/pruning/" + c.file;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto deal = KlondikeDeal::parse(text.str());
        ASSERT_TRUE(deal) << path;
        SolverOptions options;
        options.drawCount = c.draw;
        options.maxStates = 2'000'000;
        const SolverResult pruned = KlondikeSolver(options).solve(*deal);
        EXPECT_EQ(pruned.verdict, Verdict::Won) << c.file;
        if (pruned.verdict != Verdict::Won) continue;
        const std::vector<int> cards(deal->cards().begin(), deal->cards().end());
        RuleCheckerTable table(cards, c.draw);
        const ReplayOutcome replay = replayText(table, formatLine(pruned.line));
        EXPECT_TRUE(replay.accepted) << c.file << ": " << replay.error;
        EXPECT_EQ(replay.foundationCards, 52) << c.file;
    }
}

TEST(DealDifficulty, EffortAndLengthAddUp) {
    struct Case {
        uint64_t states;
        size_t moves;
        int draw;
        Difficulty difficulty;
    };
    const Case cases[] = {
        {50, 120, 1, Difficulty::Easy},        {50, 160, 1, Difficulty::Easy},
        {5'000, 160, 1, Difficulty::Medium},   {50, 180, 1, Difficulty::Medium},
        {500'000, 180, 1, Difficulty::Hard},   {5'000, 180, 1, Difficulty::Hard},
        {50, 140, 3, Difficulty::Easy},        {50, 155, 3, Difficulty::Medium},
        {500'000, 120, 3, Difficulty::Medium}, {500'000, 140, 3, Difficulty::Hard},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rateDifficulty(c.states, c.moves, c.draw), c.difficulty)
            << c.states << " " << c.moves << " " << c.draw;
        EXPECT_EQ(parseDifficulty(difficultyName(c.difficulty)), c.difficulty);
    }
    EXPECT_EQ(parseDifficulty("tricky"), std::nullopt);
}

TEST(KlondikeSolver, DeadEndsStopTheSearchOnlyWhereNoLineWins) {
    // A table that is a dead end is lost at once, before any move (one state); the search
    // without the test agrees. The others must be searched: the test must not fire there.
    struct Case {
        const char* name;
        KlondikePosition position;
        int draw;
        bool deadEnd;
    };
    // Here the first tap of three shows the ace on top, and the two and three under it
    // come to the top of the waste as the cards over them go up.
    KlondikePosition aceOnTop = spadesInTheStock();
    aceOnTop.stock = {card(13, kSpades), card(12, kSpades), card(11, kSpades),
                      card(1, kSpades),  card(2, kSpades),  card(3, kSpades)};
    const Case cases[] = {
        {"ten over the six", tenOverTheSixAndBothJacks(), 1, true},
        {"ten over the six", tenOverTheSixAndBothJacks(), 3, true},
        {"red threes buried", bothRedThreesBuried(), 1, true},
        {"red threes buried", bothRedThreesBuried(), 3, true},
        // Only the two of spades on top of the waste could free the ace; in draw three
        // it never gets there, in draw one it does.
        {"spades in the stock", spadesInTheStock(), 3, true},
        {"spades in the stock", spadesInTheStock(), 1, false},
        {"ace on top of the first three", aceOnTop, 3, false},
        {"run uncovers its parent", runUncoversItsParent(), 1, false},
        {"run uncovers its parent", runUncoversItsParent(), 3, false},
    };
    for (const Case& c : cases) {
        const SolverResult result = solveWith(c.position, c.draw);
        SolverOptions without;
        without.drawCount = c.draw;
        without.deadEnds = false;
        without.maxStates = 200'000;
        const SolverResult searched = KlondikeSolver(without).solve(c.position);
        EXPECT_EQ(result.verdict, searched.verdict) << c.name << " draw " << c.draw;
        if (c.deadEnd) {
            EXPECT_EQ(result.verdict, Verdict::Lost) << c.name << " draw " << c.draw;
            EXPECT_EQ(result.states, 1u) << c.name << " draw " << c.draw;
            EXPECT_EQ(solveWith(c.position, c.draw, false).verdict, Verdict::Lost) << c.name;
        } else {
            ASSERT_EQ(result.verdict, Verdict::Won) << c.name << " draw " << c.draw;
            const ReplayOutcome replay = replayFrom(c.position, c.draw, result);
            EXPECT_TRUE(replay.accepted) << c.name << ": " << replay.error;
            EXPECT_EQ(replay.foundationCards, 52) << c.name;
        }
    }
}

TEST(KlondikeSolver, DeadEndsAgreeWithThePlainSearchOnRandomDeals) {
    // Verdicts with the dead-end test, without it, and of the plain search agree wherever
    // they are reached; the deals include lost ones the test decides at once.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        const KlondikeDeal deal = KlondikeDeal::shuffled(seed);
        for (int draw : {1, 3}) {
            Verdict first = Verdict::Unknown;
            for (int variant = 0; variant < 3; ++variant) {
                SolverOptions options;
                options.drawCount = draw;
                options.maxStates = 20'000;
                options.deadEnds = variant == 0;
                options.dominance = variant != 2;
                const SolverResult result = KlondikeSolver(options).solve(deal);
                if (result.verdict == Verdict::Unknown) continue;
                if (first == Verdict::Unknown) first = result.verdict;
                EXPECT_EQ(result.verdict, first) << "seed " << seed << " draw " << draw;
            }
        }
    }
}

TEST(KlondikeSolver, DeadEndsNeverFireOnATableOfAWinningLine) {
    // Every table along a winning line is winnable, so the dead-end test, which alone
    // decides a table in one state, must never call one lost. The stored deals and lines
    // once caught it: in the first two a face-up card in a run could head a move without
    // lying on top; in the third, cards under the top of a tap of three came to the top
    // of the waste once the card over them went up.
    struct Case {
        const char* name;
        int draw;
    };
    const Case cases[] = {
        {"face-up-heads-draw1", 1}, {"face-up-heads-late-draw1", 1}, {"under-the-top-draw3", 3}};
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    for (const Case& c : cases) {
        const std::string base =
            std::string(SOLITAIRE_SOURCE_DIR) + "/tests/fixtures/deals/dead-ends/" + c.name;
        const auto deal = KlondikeDeal::parse(read(base + ".txt"));
        const auto line = parseLine(read(base + ".line.txt"));
        ASSERT_TRUE(deal && line) << c.name;
        const std::vector<int> cards(deal->cards().begin(), deal->cards().end());
        RuleCheckerTable table(cards, c.draw);
        const ReplayOutcome replay = replayText(table, formatLine(*line));
        ASSERT_TRUE(replay.accepted && replay.foundationCards == 52) << c.name << replay.error;
        KlondikePosition position = KlondikePosition::fromDeal(*deal);
        for (size_t moves = 0; moves <= line->size(); ++moves) {
            SolverOptions options;
            options.drawCount = c.draw;
            options.maxStates = 1;
            options.probeStates = 0;
            ASSERT_NE(KlondikeSolver(options).solve(position).verdict, Verdict::Lost)
                << c.name << " after " << moves << " moves";
            if (moves < line->size()) position = position.after((*line)[moves], c.draw);
        }
    }
}
