/*
 * Plays Klondike in the real game program, one process per deal, and checks the JSON dump the
 * script asks for at its end. Most tests go through one helper that deals from a seed, plays extra
 * script commands and keeps both the parsed dump and the raw text of its piles. Piles 0 to 6 are
 * the columns, 11 takes the drawn cards and 12 is the stock. Tests assert the exit status before
 * they look into the dump, since a failed run may have left none.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "DriverProcess.h"
#include "support/TempDir.h"

namespace {

struct Dealt {
    int status = -1;
    std::string err;
    std::string piles;  // the piles array as JSON text
    // Makes the struct move-only, as a rapidjson document can't be copied.
    rapidjson::Document doc;
};

// Each command in `more` must end with a newline, because "dump" is appended straight after it.
// The commands run once the deal has had its 4 seconds.
Dealt deal(const std::string& store, const std::string& seed, const std::string& more = "") {
    DriverRun run =
        runGame({"--headless", "--script", "-", "--store", store, "--res",
                 std::string(SOLITAIRE_SOURCE_DIR) + "/res", "--start", "klondike", "--seed", seed},
                "wait 4\n" + more + "dump\n");
    Dealt d;
    d.status = run.status;
    d.err = run.err;
    // With no output the document stays null and `piles` empty; the caller still gets the status
    // and the error text.
    if (run.lines().empty()) return d;
    d.doc.Parse(run.lines().back().c_str());
    if (!d.doc.HasParseError() && d.doc.HasMember("piles")) {
        // The cut runs from the key to just before the array's closing bracket and relies on
        // "score" following the piles. The text serves for comparing deals, not for parsing.
        auto start = run.lines().back().find("\"piles\"");
        auto end = run.lines().back().find("],\"score\"");
        d.piles = run.lines().back().substr(start, end - start);
    }
    return d;
}

TEST(DriverKlondike, ASeededDealIsDealtOnScreenAndRepeats) {
    testing_support::TempDir store;
    Dealt first = deal(store.path(), "7");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_TRUE(first.doc.HasMember("piles"));
    const auto& piles = first.doc["piles"];
    EXPECT_STREQ(first.doc["scene"].GetString(), "Klondike");
    // Column n holds n + 1 cards with only the last face up: 28 in all, which leaves 24 of the 52
    // for the stock. In column 6 the last card lies at x 780, y 850 - 120 = 730.
    for (int column = 0; column < 7; ++column) {
        const auto& pile = piles[column];
        ASSERT_EQ(pile.Size(), static_cast<unsigned>(column + 1));
        for (int place = 0; place <= column; ++place) {
            const auto& card = pile[place];
            EXPECT_EQ(card["down"].GetBool(), place < column) << column << "/" << place;
            EXPECT_DOUBLE_EQ(card["x"].GetDouble(), 180 + 100 * column);
            EXPECT_DOUBLE_EQ(card["y"].GetDouble(), 850 - 20 * place);
        }
    }
    EXPECT_EQ(piles[12].Size(), 24u);
    for (const auto& card : piles[12].GetArray()) {
        EXPECT_TRUE(card["down"].GetBool());
        EXPECT_DOUBLE_EQ(card["x"].GetDouble(), 780);
        EXPECT_DOUBLE_EQ(card["y"].GetDouble(), 1010);
    }
    EXPECT_EQ(first.doc["score"].GetInt(), 0);
    EXPECT_EQ(first.doc["moves"].GetInt(), 0);

    // Same store, new process: the seed alone must bring back the deal.
    Dealt again = deal(store.path(), "7");
    EXPECT_EQ(again.piles, first.piles);
    Dealt other = deal(store.path(), "8");
    EXPECT_NE(other.piles, first.piles);
}

TEST(DriverKlondike, TappingTheStockDrawsOneCard) {
    testing_support::TempDir store;
    Dealt d = deal(store.path(), "7", "tap 780 1010\nwait 0.5\n");
    ASSERT_EQ(d.status, 0) << d.err;
    const auto& piles = d.doc["piles"];
    EXPECT_EQ(piles[12].Size(), 23u);
    ASSERT_EQ(piles[11].Size(), 1u);
    EXPECT_FALSE(piles[11][0]["down"].GetBool());
    EXPECT_DOUBLE_EQ(piles[11][0]["x"].GetDouble(), 650);
    EXPECT_EQ(d.doc["moves"].GetInt(), 1);
}

// The keys, the right button and the wheel reach the game through the driver, and the
// dump tells where the keyboard's ring is.
TEST(DriverKlondike, KeysRightClicksAndTheWheelArePlayed) {
    testing_support::TempDir store;
    Dealt before = deal(store.path(), "7");
    ASSERT_EQ(before.status, 0) << before.err;
    EXPECT_TRUE(before.doc["focus"].IsNull());

    // Draw, undo and redo each count as a move, hence 3. The piles alone look the same as after a
    // single draw.
    Dealt d = deal(store.path(), "7",
                   "key tab\nkey enter\nwait 0.5\nkey ctrl+z\nwait 0.5\n"
                   "key ctrl+shift+z\nwait 0.5\n");
    ASSERT_EQ(d.status, 0) << d.err;
    const auto& piles = d.doc["piles"];
    EXPECT_EQ(piles[12].Size(), 23u) << "dealt, undone, redone";
    EXPECT_EQ(piles[11].Size(), 1u);
    EXPECT_EQ(d.doc["moves"].GetInt(), 3);
    EXPECT_EQ(d.doc["focus"].GetInt(), 12);

    // A right click puts the ring away; Tab brings it back, on the stock.
    Dealt again = deal(store.path(), "7", "key tab\nrclick 900 200\nwheel 480 640 -1\n");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(again.doc["focus"].IsNull());
    // The dump comes last in a run, so seeing the ring after one more Tab takes a run of its own.
    again = deal(store.path(), "7", "key tab\nrclick 900 200\nwheel 480 640 -1\nkey tab\n");
    ASSERT_TRUE(again.doc["focus"].IsInt());
    EXPECT_EQ(again.doc["focus"].GetInt(), 12);
}

// The dump tells the setting from the running table's draw count.
TEST(DriverKlondike, DrawThreeLeftByTheBackKeyWaitsForTheNextDeal) {
    testing_support::TempDir store;
    // The tap tells which count the table uses: drawing three would leave 3 and 21 cards in piles
    // 11 and 12, not 1 and 23.
    Dealt d = deal(store.path(), "7",
                   "click Button_Setting\nclick CheckBox_3Draw\nkey back\n"
                   "tap 780 1010\nwait 0.5\n");
    ASSERT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(d.doc["dropCount"].GetInt(), 3);
    EXPECT_EQ(d.doc["tableDropCount"].GetInt(), 1);
    EXPECT_EQ(d.doc["piles"][11].Size(), 1u);
    EXPECT_EQ(d.doc["piles"][12].Size(), 23u);
}

}  // namespace

TEST(DriverKlondike, ADealNumberStartsThatDealAndTheDumpSaysSo) {
    // Deal 12345 puts the jack of hearts (suit 2) alone in column 0 on every run.
    testing_support::TempDir store;
    // Calls the program directly, since the helper always passes a seed; `--deal` without
    // `--start` also opens Klondike.
    DriverRun run = runGame({"--headless", "--script", "-", "--store", store.path(), "--res",
                             std::string(SOLITAIRE_SOURCE_DIR) + "/res", "--deal", "12345"},
                            "wait 4\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document doc;
    doc.Parse(run.lines().back().c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_STREQ(doc["scene"].GetString(), "Klondike");
    EXPECT_EQ(doc["dealNumber"].GetInt64(), 12345);
    EXPECT_STREQ(doc["labels"]["Text_DealNumber"].GetString(), "Deal 12345");
    const auto& column0 = doc["piles"][0][0];
    EXPECT_EQ(column0["suit"].GetInt(), 2);
    EXPECT_EQ(column0["value"].GetInt(), 11);
    // The solver's verdict is there as soon as its search ends; until then it is null.
    ASSERT_TRUE(doc.HasMember("winnable"));
    // How far the search gets in 4 seconds varies, so null and either verdict pass.
    EXPECT_TRUE(doc["winnable"].IsNull() || doc["winnable"].IsBool());
}
