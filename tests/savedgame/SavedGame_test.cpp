/*
 * Checks how saved games are written, loaded and refused, and which tables count as playable. Two
 * builders make a good game of each kind; the tests then send it through the disk, damage its JSON
 * text or spoil its card records in memory, and look at the result and the reason given. The case
 * tables change one good game at a time and rely on the exact values the builders put in. Tests
 * that use the disk share a fixture that points UserDefault at a temporary folder before anything
 * is loaded.
 */
#include "klondike/SavedGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cards/DealNumber.h"
#include "cards/TrumpModel.h"
#include "engine/storage/UserDefault.h"
#include "klondike/SavedGameCheck.h"
#include "spider/TrumpModelSpider.h"
#include "support/LogCapture.h"
#include "support/OddFiles.h"
#include "support/TempDir.h"

using Kind = SavedGame::Kind;
using Place = SavedGame::Place;

namespace {

// A Klondike game one move in: dealt, then the stock's top card turned onto the waste. The
// deal of `number`, else the deck in its index order.
SavedGame klondikeOneMoveIn(long number = 0) {
    SavedGame game;
    game.kind = Kind::Klondike;
    game.moves = 1;
    // The damaged-file table searches the JSON for this number as text, so a change here needs one
    // there too.
    game.timePlay = 12.25;
    game.dealNumber = number;
    engine::RefVector<TrumpData> deck = TrumpModel::orderedDeck();
    if (number > 0) {
        engine::RefVector<TrumpData> dealt;
        // The numbers are indexes into the ordered deck, so this rearranges the same 52 cards into
        // the order of the deal.
        for (int index : DealNumber::cards(number)) dealt.pushBack(deck.at(index));
        deck = dealt;
    }
    std::size_t i = 0;
    for (TrumpData* card : deck) {
        Place dealt;
        if (i < 28) {
            int column = 0;
            // The deck index where the column starts; the loop moves on while the next column
            // starts at or before i. For i = 4 it goes from column 0 to 1 (first = 1) to 2 (first
            // = 3) and stops, since column 3 starts at 6. That card gets place 1 in column 2, face
            // down because only the place equal to the column number is turned up.
            int first = 0;
            while (first + column + 1 <= static_cast<int>(i)) first += ++column;
            dealt = {column, static_cast<int>(i) - first, static_cast<int>(i) - first != column};
        } else {
            // The 24 cards left after the columns go to pile 12, the stock, at places 0 to 23.
            dealt = {12, static_cast<int>(i) - 28, true};
        }
        // Card 51 was dealt to the top of the stock and now lies face up on pile 11, the waste.
        // The other cards have not moved since the deal.
        Place now = i == 51 ? Place{11, 0, false} : dealt;
        // The single history entry matches moves = 1 and keeps the place before that move, so the
        // last card's entry still says stock. The coordinates are also searched for as text by the
        // damaged-file table.
        game.cards.push_back({card->getSuit(), card->getValue(), now, {{dealt, 780, 1010}}});
        ++i;
    }
    return game;
}

// A Spider game of two suits as dealt, with one undo step that is the deal itself.
SavedGame spiderAsDealt() {
    SavedGame game;
    game.kind = Kind::Spider;
    game.suits = 2;
    game.moves = 1;
    int i = 0;
    for (TrumpData* card : TrumpModelSpider::orderedDeck(2)) {
        Place dealt;
        if (i < 54) {
            // Four columns of six take cards 0 to 23 and six columns of five take 24 to 53. Card
            // 31 lands in column 4 + 7 / 5 = 5 at place 7 % 5 = 2.
            const int column = i < 24 ? i / 6 : 4 + (i - 24) / 5;
            const int place = i < 24 ? i % 6 : (i - 24) % 5;
            const int size = column < 4 ? 6 : 5;
            // Only the last card of a column is face up.
            dealt = {column, place, place + 1 != size};
        } else {
            // The remaining 50 cards form five packets of ten on piles 18 to 22; card 103 is place
            // 9 of pile 22.
            dealt = {18 + (i - 54) / 10, (i - 54) % 10, true};
        }
        game.cards.push_back({card->getSuit(), card->getValue(), dealt, {{dealt, 165, 920}}});
        ++i;
    }
    return game;
}

// Finds a card by where it lies now and returns a reference, so a case can change it in place. If
// there is none, the test is marked as failed and the first card is returned merely to have
// something to refer to; the game must hold at least one card.
SavedGame::Card& cardAt(SavedGame& game, int pile, int place) {
    for (SavedGame::Card& card : game.cards)
        if (card.now.pile == pile && card.now.place == place) return card;
    ADD_FAILURE() << "no card at " << pile << "/" << place;
    return game.cards.front();
}

class SavedGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Drops an instance left by an earlier test, so that the next use starts with the new
        // folder.
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreDirectory(store.path());
    }
    // Runs before the store member is destroyed, so the instance is gone before its folder object.
    void TearDown() override { engine::UserDefault::destroyInstance(); }

    testing_support::TempDir store;
};

}  // namespace

TEST_F(SavedGameTest, WhatIsWrittenIsReadBackWhole) {
    for (SavedGame game : {klondikeOneMoveIn(), spiderAsDealt()}) {
        SCOPED_TRACE(SavedGame::kindName(game.kind));
        // These values differ from what the builders set, and the negative penalty and score show
        // that signs survive the trip.
        game.gameType = 2;
        game.dailyYear = 2026;
        game.dailyMonth = 12;
        game.dailyDay = 25;
        game.penalty = -6;
        game.score = -47;
        game.cards[3].history[0].x = 181.125;
        // Coordinates of a layout's divisions, as the JSON reader's quick mode reads them a
        // step away from the double written.
        game.cards[4].history[0].x = 8 / 3.0;
        game.cards[4].history[0].y = 7 / 60.0;
        game.cards[5].history[0].x = -10 / 7.0;
        game.cards[5].history[0].y = 1.9999999999999999e-30;
        // Clocks summed from frames, as the game sums them: each must read back to the very
        // same double, not one a step away (these counts are ones a quick parse gets wrong).
        for (int frames : {7, 14, 15}) {
            game.timePlay = 0;
            // The float 1/60 is widened to double at each addition, so the sum is not the double
            // nearest to frames / 60 and needs its full digits in the file.
            for (int frame = 0; frame < frames; ++frame) game.timePlay += 1.0f / 60.0f;
            ASSERT_TRUE(game.write());
            std::optional<SavedGame> read = SavedGame::load(game.kind);
            ASSERT_TRUE(read);
            // Compares doubles exactly, without a tolerance; a clock or coordinate one step off
            // fails.
            EXPECT_EQ(*read, game) << frames << " frames";
        }
        std::optional<SavedGame> read = SavedGame::load(game.kind);
        ASSERT_TRUE(read);
        std::string why;
        EXPECT_TRUE(SavedGameCheck::isPlayable(*read, why)) << why;
        // Written whole or not at all: no temporary file is left beside it.
        EXPECT_FALSE(std::filesystem::exists(SavedGame::path(game.kind) + ".tmp"));
    }
}

// Having no saved game is a normal state, so it must stay quiet, unlike a file that exists but
// cannot be used.
TEST_F(SavedGameTest, NoFileIsNoGameAndNothingIsLogged) {
    testing_support::LogCapture log;
    EXPECT_FALSE(SavedGame::load(Kind::Klondike));
    EXPECT_TRUE(log.lines().empty());
}

struct DamagedCase {
    const char* label;
    std::function<std::string(std::string)> damage;  // of a good Klondike file's text
};

// Changes the first match only. If the searched text is absent, the input comes back unchanged,
// and the damaged-file test stops on that, so a case cannot pass without having damaged anything.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The good file with `"dealNumber": value` (and more keys) added.
std::string withDeal(std::string text, const std::string& keys) {
    // Puts the keys just before the card list; several can be given at once, separated by commas.
    return replaced(std::move(text), "\"cards\":", keys + ",\"cards\":");
}

// The search texts follow the writer's exact spelling, without spaces. The comma in "value":1,
// keeps the search from stopping at values 10 to 13.
const DamagedCase kDamaged[] = {
    {"torn in half", [](std::string t) { return t.substr(0, t.size() / 2); }},
    {"empty", [](std::string) { return std::string(); }},
    {"not a document", [](std::string) { return std::string("\x01\x02 solitaire"); }},
    // Parsing this by recursion overflows the stack at every start.
    {"nested too deep", [](std::string) { return std::string(100000, '['); }},
    {"another version",
     [](std::string t) { return replaced(t, "\"version\":1", "\"version\":2"); }},
    {"a Spider game in the Klondike file",
     [](std::string t) { return replaced(t, "\"game\":\"klondike\"", "\"game\":\"spider\""); }},
    {"an unknown game", [](std::string t) { return replaced(t, "klondike", "chess"); }},
    {"a draw count of two",
     [](std::string t) { return replaced(t, "\"dropCount\":1", "\"dropCount\":2"); }},
    {"a match", [](std::string t) { return replaced(t, "\"gameType\":0", "\"gameType\":3"); }},
    {"no move made", [](std::string t) { return replaced(t, "\"moves\":1", "\"moves\":0"); }},
    {"a clock running backwards", [](std::string t) { return replaced(t, "12.25", "-1.0"); }},
    {"a card missing",
     [](std::string t) {
         // Cuts from the start of the last card and closes the array and the object again, so the
         // text is still valid JSON and it is the count of 51 cards that must be refused.
         const std::size_t last = t.rfind(",{\"suit\"");
         return t.substr(0, last) + "]}";
     }},
    {"a card of value 14",
     [](std::string t) { return replaced(t, "\"value\":1,", "\"value\":14,"); }},
    {"a card on pile 40",
     [](std::string t) { return replaced(t, "\"now\":[0,0,false]", "\"now\":[40,0,false]"); }},
    {"an undo step far off the table",
     [](std::string t) { return replaced(t, "780.0,1010.0", "780.0,1e12"); }},
    {"undo histories of different lengths",
     [](std::string t) {
         // Leaves the first card with no undo steps while the others have one.
         return replaced(t, "\"history\":[[0,0,false,780.0,1010.0]]", "\"history\":[]");
     }},
    // A deal number is 1 to 2^31 - 1, a whole number; the winnable mark true or false, and
    // only on a numbered deal.
    {"deal number 0", [](std::string t) { return withDeal(t, "\"dealNumber\":0"); }},
    {"a negative deal number", [](std::string t) { return withDeal(t, "\"dealNumber\":-5"); }},
    {"a deal number past 2^31 - 1",
     [](std::string t) { return withDeal(t, "\"dealNumber\":2147483648"); }},
    {"a deal number far past it",
     [](std::string t) { return withDeal(t, "\"dealNumber\":18446744073709551615"); }},
    {"a deal number as text", [](std::string t) { return withDeal(t, "\"dealNumber\":\"7\""); }},
    {"a deal number with a fraction",
     [](std::string t) { return withDeal(t, "\"dealNumber\":7.5"); }},
    {"a deal number of null", [](std::string t) { return withDeal(t, "\"dealNumber\":null"); }},
    {"a winnable mark as text",
     [](std::string t) { return withDeal(t, "\"dealNumber\":7,\"winnable\":\"yes\""); }},
    {"a winnable mark without a deal number",
     [](std::string t) { return withDeal(t, "\"winnable\":true"); }},
};

TEST_F(SavedGameTest, AFileThatCannotBeReadIsSetAsideAndLogged) {
    const std::string good = klondikeOneMoveIn().toJson();
    for (const DamagedCase& c : kDamaged) {
        SCOPED_TRACE(c.label);
        const std::string text = c.damage(good);
        // Catches a case whose search text no longer occurs in the good file.
        ASSERT_NE(text, good);
        testing_support::LogCapture log;
        store.write("klondike-game.json", text);
        EXPECT_FALSE(SavedGame::load(Kind::Klondike));
        EXPECT_FALSE(std::filesystem::exists(SavedGame::path(Kind::Klondike)));
        // The bad file is moved and not deleted: its old name is free again and the copy holds the
        // same bytes.
        EXPECT_EQ(store.read("klondike-game.json.damaged-1"), text);
        EXPECT_NE(log.text().find("kept it as"), std::string::npos) << log.text();
        // Each case expects the suffix 1, so the copy is cleared away before the next.
        std::filesystem::remove(store.file("klondike-game.json.damaged-1"));
    }
}

TEST_F(SavedGameTest, ADealNumberIsKeptWithItsMarkAndAFileWithoutOneStillResumes) {
    for (bool winnable : {false, true}) {
        // Passing the number to the builder also deals the cards in its order. Setting only the
        // field would be refused as not being the deal of its number.
        SavedGame game = klondikeOneMoveIn(DealNumber::kLast);
        game.winnable = winnable;
        ASSERT_TRUE(game.write());
        std::optional<SavedGame> read = SavedGame::load(Kind::Klondike);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, game);
        std::string why;
        EXPECT_TRUE(SavedGameCheck::isPlayable(*read, why)) << why;
    }
    // As a game without a number writes it, and as every file before deal numbers was.
    const std::string before = klondikeOneMoveIn().toJson();
    // Confirms that a game without a number writes neither key, so the text below really stands
    // for a file that lacks them.
    ASSERT_EQ(before.find("dealNumber"), std::string::npos);
    ASSERT_EQ(before.find("winnable"), std::string::npos);
    store.write("klondike-game.json", before);
    std::optional<SavedGame> read = SavedGame::load(Kind::Klondike);
    ASSERT_TRUE(read);
    // Missing keys read as 0 and false, not as an error.
    EXPECT_EQ(read->dealNumber, 0);
    EXPECT_FALSE(read->winnable);
    // Spider deals have no numbers.
    std::string error;
    // Calls the parser directly, because the reason is returned in error here and no file needs to
    // be set aside.
    EXPECT_FALSE(
        SavedGame::fromJson(withDeal(spiderAsDealt().toJson(), "\"dealNumber\":7"), error));
    EXPECT_EQ(error, "a deal number on a Spider game");
}

class OddKeptGameTest : public SavedGameTest,
                        public ::testing::WithParamInterface<testing_support::OddFile> {};

// A pipe hung the start, endless zeros filled the memory; either is left where it is.
TEST_P(OddKeptGameTest, IsLeftAsItIsAndLoggedWithoutHangingOrFillingTheMemory) {
    // Creates the odd file at the very path the game would be loaded from.
    ASSERT_TRUE(GetParam().make(SavedGame::path(Kind::Klondike)));
    testing_support::LogCapture log;
    EXPECT_FALSE(SavedGame::load(Kind::Klondike));
    EXPECT_NE(log.text().find("not a regular file"), std::string::npos) << log.text();
    // Unlike a damaged regular file, it is not renamed.
    EXPECT_FALSE(std::filesystem::exists(store.file("klondike-game.json.damaged-1")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddKeptGameTest, ::testing::ValuesIn(testing_support::oddFiles()),
                         [](const auto& param) { return std::string(param.param.name); });

// A good game, one change to it, and the reason expected. Since the label is compared with the
// answer word for word, rewording a message in the check means rewording it here.
struct IllegalCase {
    const char* label;  // also what the check must answer
    Kind kind;
    std::function<void(SavedGame&)> spoil;
};

const IllegalCase kIllegal[] = {
    {"the cards are not one deck of this game", Kind::Klondike,
     [](SavedGame& g) { g.cards[0].value = g.cards[1].value, g.cards[0].suit = g.cards[1].suit; }},
    {"cards on a pile the table does not have", Kind::Klondike,
     [](SavedGame& g) {
         cardAt(g, 6, 6).now = {14, 0, false};
     }},
    {"a pile with a gap or two cards in one place", Kind::Klondike,
     [](SavedGame& g) { cardAt(g, 6, 6).now.place = 7; }},
    {"a pile with a gap or two cards in one place", Kind::Klondike,
     [](SavedGame& g) {
         // The stock holds places 0 to 22 after the first move. Moving its top card down gives two
         // cards at place 21, whereas the case before leaves a gap.
         cardAt(g, 12, 22).now = {12, 21, true};
     }},
    {"a face-down card on a face-up one", Kind::Klondike,
     [](SavedGame& g) {
         // Both cards change, because turning only the top one down would leave it on another
         // face-down card.
         cardAt(g, 6, 5).now.down = false;
         cardAt(g, 6, 6).now.down = true;
     }},
    {"a column out of sequence", Kind::Klondike,
     [](SavedGame& g) {
         // The ace of the waste laid face up on column 0's card.
         cardAt(g, 11, 0).now = {0, 1, false};
     }},
    {"a foundation out of order", Kind::Klondike,
     [](SavedGame& g) {
         // Pile 7 is an empty foundation, and the last card of column 6 is not one that may start
         // it.
         cardAt(g, 6, 6).now = {7, 0, false};
     }},
    {"a stock or waste card facing the wrong way", Kind::Klondike,
     [](SavedGame& g) { cardAt(g, 12, 0).now.down = false; }},
    {"a column ends face down", Kind::Klondike,
     [](SavedGame& g) { cardAt(g, 3, 3).now.down = true; }},
    {"the game is won", Kind::Klondike,
     [](SavedGame& g) {
         // Sends each suit to its own foundation in order: suit 2, value 13 goes to pile 9, place
         // 12. The table is well formed, but there is nothing left to play.
         for (SavedGame::Card& card : g.cards) card.now = {7 + card.suit, card.value - 1, false};
     }},
    {"the cards are not the deal of its number", Kind::Klondike,
     [](SavedGame& g) { g.dealNumber = 1; }},
    {"cards on a pile the table does not have (undo step 1)", Kind::Klondike,
     [](SavedGame& g) {
         // The present table stays good, so the fault can only be found by checking the history.
         // Steps are counted from 1 in the message, so history[0] is step 1.
         g.cards[0].history[0].at = {14, 0, false};
     }},
    {"a stock packet that is not one", Kind::Spider,
     [](SavedGame& g) {
         // Column 4 has places 0 to 4, so place 5 continues it without a gap, and what remains
         // wrong is the last packet with nine cards.
         cardAt(g, 22, 9).now = {4, 5, false};
     }},
    {"a finished run that is not one", Kind::Spider,
     [](SavedGame& g) {
         // Moves all five cards of column 9, top card first, to the first pile for finished runs,
         // where five cards are too few.
         for (int place = 0; place < 5; ++place) cardAt(g, 9, 4 - place).now = {10, place, false};
     }},
    {"the cards are not one deck of this game", Kind::Spider, [](SavedGame& g) { g.suits = 4; }},
    {"the game is won", Kind::Spider,
     [](SavedGame& g) {
         int run = 0;
         // One bit mask for each of the eight runs, with bit v set once the run holds a card of
         // value v.
         std::vector<int> filled(8, 0);
         for (SavedGame::Card& card : g.cards) {
             run = 0;
             while (filled[run] & (1 << card.value)) ++run;
             // A card goes to the first run still lacking its value: the third card of value 5
             // finds bit 5 set in runs 0 and 1 and goes to pile 12, place 4. With eight cards of
             // each value, the 104 cards fill piles 10 to 17 with thirteen each.
             filled[run] |= 1 << card.value;
             card.now = {10 + run, card.value - 1, false};
         }
     }},
};

TEST(SavedGameCheckTest, ATableTheRulesCannotBuildIsRefused) {
    for (const IllegalCase& c : kIllegal) {
        SCOPED_TRACE(c.label);
        SavedGame game = c.kind == Kind::Klondike ? klondikeOneMoveIn() : spiderAsDealt();
        std::string why;
        // Shows that the untouched game passes, so the refusal below comes from the spoiled part
        // alone.
        ASSERT_TRUE(SavedGameCheck::isPlayable(game, why)) << why;
        c.spoil(game);
        EXPECT_FALSE(SavedGameCheck::isPlayable(game, why));
        EXPECT_EQ(why, c.label);
    }
}
