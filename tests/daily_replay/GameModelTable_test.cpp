/*
 * Checks the adapter against a list of small positions written as text, and its deals against the
 * deal files. For each position the same line is replayed on `GameModelTable` and on
 * `RuleCheckerTable`, and both must give the expected verdict and end in the expected layout.
 * `layoutOf` parses the text and `applied` lays the changed piles over the starting ones, so a
 * pile that should have stayed as it was is compared too. The second test builds tables for four
 * dates and compares settings, card order and facing with what the date and its file call for.
 */
#include "GameModelTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ReplayEnv.h"
#include "TableText.h"
#include "cards/TrumpModel.h"
#include "settings/GameData.h"
#include "solver/RuleCheckerTable.h"

// The adapter must refuse what the play screen would refuse and carry out what it allows,
// card for card; the solver's independent rule checker is asked the same and must agree.
namespace {

using Model = SolitaireKlondikeViewModel;
using replaytest::arrange;
using replaytest::checkerPiles;
using replaytest::Layout;
using replaytest::state;
using testing::HasSubstr;

// "0=Qh | 1=#2c Jc": pile 0 holds the queen of hearts, pile 1 a face-down two of clubs under
// the jack of clubs.
Layout layoutOf(const std::string& text) {
    // Splits at '|' and then at the first '='. "0=Qh | 1=#2c Jc" gives the parts "0=Qh " and "
    // 1=#2c Jc": `stoi` skips the space before the 1, and the loop below cuts the space after Qh,
    // which would otherwise spoil the comparison of layouts.
    Layout out;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, '|');) {
        const size_t equals = part.find('=');
        // An empty text, or a part without '=', adds no pile, so a case with "" as its changes
        // expects the table to stay as it was.
        if (equals == std::string::npos) continue;
        std::string cards = part.substr(equals + 1);
        while (!cards.empty() && cards.back() == ' ') cards.pop_back();
        // "9=" is kept as an entry with empty text, which `applied` needs to tell an emptied pile
        // from one not mentioned.
        out[std::stoi(part.substr(0, equals))] = cards;
    }
    return out;
}

// Works on its own copy of `table`, so the caller's starting layout stays usable. A change gives a
// pile's whole new content, not the cards added to it.
Layout applied(Layout table, const Layout& changes) {
    for (const auto& [pile, text] : changes) {
        if (text.empty()) {
            // An emptied pile must vanish from the map: an entry with empty text would not equal a
            // layout without that pile. Erasing a pile that is not there does no harm.
            table.erase(pile);
        } else {
            table[pile] = text;
        }
    }
    return table;
}

// One position, one line and its outcome. `refusal` decides which outcome is meant: when it is not
// empty, `after` is not used and the table must stay as `before` describes it.
struct Case {
    const char* name;
    // Goes to both tables, so that they draw by the same count.
    int draw;
    // Cards are listed from the bottom up. With the stock "#2c #3c #4c #5c", a draw of three takes
    // 5c first, then 4c and 3c, so the waste reads "5c 4c 3c" with 3c on top.
    const char* before;
    const char* line;
    // Part of the reason for a refusal; "" when the line is allowed.
    const char* refusal;
    // The piles an allowed line changes ("9=" empties pile 9).
    const char* after;
};

// Hearts (h) and diamonds (d) are one colour group, clubs (c) and spades (s) the other;
// the foundation of hearts is pile 9, of diamonds pile 8.
const Case kCases[] = {
    // Columns.
    {"a card onto the other colour one higher turns up the card it leaves", 1,  //
     "0=Qh | 1=#2c Jc", "move 1 0 1", "", "0=Qh Jc | 1=2c"},
    {"a run moves as one group", 1,  //
     "0=Qh | 1=#3c Jc Td", "move 1 0 2", "", "0=Qh Jc Td | 1=3c"},
    {"a card onto the same colour", 1,  //
     "0=Qd | 1=Jh", "move 1 0 1", "the J of suit 2 does not go on the Q of suit 1", ""},
    {"a card onto a card two higher", 1,  //
     "0=Qh | 1=Tc", "move 1 0 1", "does not go on", ""},
    {"a run reaching down into a face-down card", 1,  //
     "0=Qh | 1=#Jc Td", "move 1 0 2", "the J of suit 0 on pile 1 is face down", ""},
    {"more cards than the pile holds", 1,  //
     "0=Qh | 1=Jc", "move 1 0 2", "pile 1 holds 1 cards, not 2", ""},
    {"a run headed by a king into an empty column", 1,  //
     "1=#3c Kd Qc", "move 1 0 2", "", "0=Kd Qc | 1=3c"},
    {"a queen into an empty column", 1,  //
     "1=Qc", "move 1 0 1", "only a king goes to the empty pile 0", ""},
    // Foundations.
    {"an ace to its own foundation", 1,  //
     "0=#5s Ah", "move 0 9 1", "", "0=5s | 9=Ah"},
    {"an ace to another suit's foundation", 1,  //
     "0=Ah", "move 0 7 1", "the A of suit 2 goes to pile 9, not pile 7", ""},
    {"a two onto its ace", 1,  //
     "9=Ah | 0=2h", "move 0 9 1", "", "9=Ah 2h | 0="},
    {"a three onto an ace", 1,  //
     "9=Ah | 0=3h", "move 0 9 1", "the 3 of suit 2 does not follow the A of suit 2", ""},
    {"a two onto an empty foundation", 1,  //
     "0=2h", "move 0 9 1", "the empty pile 9 takes an ace", ""},
    {"two cards at once to a foundation", 1,  //
     "9=Ah | 0=3c 2h", "move 0 9 2", "only one card at a time goes to a foundation", ""},
    {"a foundation's top card back onto a column", 1,  //
     "9=Ah 2h 3h | 0=4c", "move 9 0 1", "", "9=Ah 2h | 0=4c 3h"},
    {"two foundation cards at once", 1,  //
     "9=Ah 2h 3h | 0=4c", "move 9 0 2", "only the top card of pile 9", ""},
    {"a foundation card onto another foundation", 1,  //
     "9=Ah", "move 9 7 1", "a foundation card goes back only to a column", ""},
    // The waste.
    {"the waste's top card onto a column", 1,  //
     "11=5c 9h | 0=Tc", "move 11 0 1", "", "11=5c | 0=Tc 9h"},
    {"the waste's top card to its foundation", 3,  //
     "11=5c Ad | 13=Ks", "move 11 8 1", "", "11=5c | 8=Ad"},
    {"two waste cards at once", 1,  //
     "11=Tc 9h | 0=Ts", "move 11 0 2", "only the top card of pile 11", ""},
    {"from an empty waste while cards lie under cover", 3,  //
     "13=9h | 0=Tc", "move 11 0 1", "pile 11 holds 0 cards", ""},
    // Piles a line may not name.
    {"a card out of the stock", 1,  //
     "12=#9h | 0=Tc", "move 12 0 1", "no card is picked up from pile 12", ""},
    {"a card out of the covered waste", 3,  //
     "13=9h | 0=Tc", "move 13 0 1", "no card is picked up from pile 13", ""},
    {"a card onto the waste", 1,  //
     "0=9h | 11=Tc", "move 0 11 1", "no card is dropped on pile 11", ""},
    {"a card onto its own pile", 1,  //
     "0=9h", "move 0 0 1", "a move from a pile onto itself", ""},
    // The stock.
    {"draw one adds the stock's top card to the waste", 1,  //
     "12=#5c #9h | 11=Kd", "draw", "", "12=#5c | 11=Kd 9h"},
    {"draw three covers the waste, then turns up three", 3,  //
     "12=#2c #3c #4c #5c | 11=Kd Qd | 13=7s", "draw", "", "12=#2c | 11=5c 4c 3c | 13=7s Kd Qd"},
    {"draw three with two cards left turns up two", 3,  //
     "12=#2c #3c | 11=Qd | 13=Kd", "draw", "", "12= | 11=3c 2c | 13=Kd Qd"},
    {"a draw from the empty stock", 1,  //
     "11=Kd", "draw", "draw on an empty stock", ""},
    {"a turn-over while the stock holds cards", 1,  //
     "12=#2c | 11=Kd", "recycle", "recycle with 1 cards in the stock", ""},
    {"draw three's turn-over restores the stock's first order", 3,  //
     "11=3c 2c | 13=Kd Qd", "recycle", "", "11= | 13= | 12=#2c #3c #Qd #Kd"},
    {"draw one's turn-over puts the first card drawn back on top", 1,  //
     "11=Kd Qd Jd", "recycle", "", "11= | 12=#Jd #Qd #Kd"},
    {"a turn-over with nothing to turn is still allowed", 1,  //
     "0=Kd", "recycle", "", ""},
};

class GameModelTableTest : public replaytest::ReplayTest {};

// A case passes only if the verdict, the reason, the layout and the cards' own records all fit,
// and the rule checker comes to the same verdict and layout.
TEST_F(GameModelTableTest, AllowsAndRefusesAsThePlayScreenDoes) {
    for (const Case& c : kCases) {
        // All cases share one loop, so the name is what tells in a failure message which of them
        // broke.
        SCOPED_TRACE(c.name);
        // The deal itself does not matter, since the case's piles are laid out next. Building the
        // table is still needed for each case, because the constructor also stores the draw count
        // in the shared settings.
        GameModelTable table(0, c.draw);
        // An `ASSERT` ends the whole test, not just this case: without a deal there are no cards
        // to arrange.
        ASSERT_TRUE(table.isDealt()) << table.refusal();
        const Layout before = layoutOf(c.before);
        arrange(table.table(), before);
        RuleCheckerTable checker(checkerPiles(before), c.draw);
        const bool allowed = std::string(c.refusal).empty();
        // For a refused line the expected layout is the starting one, which proves that a refusal
        // moves nothing.
        const Layout expected = allowed ? applied(before, layoutOf(c.after)) : before;

        const ReplayOutcome outcome = replayText(table, c.line);
        EXPECT_EQ(outcome.accepted, allowed) << table.refusal();
        if (!allowed) {
            // A part of the reason is enough: "does not go on" matches a sentence that also names
            // both cards and the pile.
            EXPECT_THAT(table.refusal(), HasSubstr(c.refusal));
        }
        EXPECT_EQ(state(table.table()), expected);
        // The layout shows which cards lie where; this compares the pile and place stored in each
        // card, which could be wrong while the lists are right.
        EXPECT_EQ(table.misplacedCard(), "");

        // The checker's line is played inside this expectation, so it has to come before its
        // layout is read below. Only the verdicts are compared, not the wording of the reasons.
        EXPECT_EQ(replayText(checker, c.line).accepted, outcome.accepted)
            << "the rule checker judges otherwise";
        EXPECT_EQ(state(checker), expected) << "the rule checker's table";
    }
}

// The dates at both ends of a leap year, its leap day and file 0 (31 March in a leap year).
TEST_F(GameModelTableTest, DealsTheDailyFileOfTheSelectedDate) {
    struct Date {
        int number, month, day;
    };
    // The file number is the day of the year less 91: 1 January gives 1 - 91 = -90, 31 March is
    // day 31 + 29 + 31 = 91 and gives 0, and 31 December is day 366 and gives 275.
    for (const Date& date :
         {Date{-90, 1, 1}, Date{0, 3, 31}, Date{60 - 91, 2, 29}, Date{275, 12, 31}}) {
        SCOPED_TRACE(date.number);
        GameModelTable table(date.number, 3);
        ASSERT_TRUE(table.isDealt()) << table.refusal();
        GameData* data = GameData::getInstance();
        EXPECT_EQ(data->getGameType(), GameData::GameType::Daily);
        EXPECT_EQ(data->getMonthSelect(), date.month);
        EXPECT_EQ(data->getDaySelect(), date.day);
        EXPECT_EQ(table.table().getDropCount(), 3);

        const std::string file = engine::FileUtils::getInstance()->getStringFromFile(
            TrumpModel::dealFileName(date.number));
        std::istringstream lines(file);
        const auto& dealt = table.table().getAllCards();
        // Fewer or more cards would make the pairing with the file's numbers below meaningless, so
        // the test stops here.
        ASSERT_EQ(dealt.size(), 52u);
        // The n-th number in the file must be the deck index of the n-th card, so the loop reads
        // one number per card in the order of `getAllCards`.
        for (Trump* card : dealt) {
            // Set afresh for each card: if the file runs out of numbers, the index stays -1
            // instead of repeating the previous card's.
            int index = -1;
            lines >> index;
            const TrumpData* d = card->getData();
            EXPECT_EQ(TrumpModel::deckIndex(d->getSuit(), d->getValue()), index);
            // The pile is tested first because the stock has a last card as well, and that one
            // must stay face down. Only the seven column tops may be face up, which leaves 52 - 7
            // = 45 cards face down.
            const bool columnTop = d->getFieldX() < Model::kColumnCount &&
                                   table.table().isLast(d->getFieldX(), d->getFieldY());
            EXPECT_EQ(d->isReverse(), !columnTop) << GameModelTable::nameOf(card);
        }
        EXPECT_EQ(table.foundationCards(), 0);
    }
}

}  // namespace
