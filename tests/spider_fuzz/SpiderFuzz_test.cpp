// Plays many seeded Spider games in one, two and four suits with random taps, drags, stock
// deals, hints, undos and dialogs, some of them while cards are still flying, and checks the
// table after every frame on which it is at rest. Now and then the program "restarts" with
// the game it kept, which must come back exactly. At the end of each game it undoes every
// move and expects the deal back exactly.
//
// SPIDER_FUZZ_GAMES (default 6) and SPIDER_FUZZ_ACTIONS (default 160) make it longer;
// SPIDER_FUZZ_SEED starts at another seed. SPIDER_FUZZ_VERBOSE prints a line per game and
// SPIDER_FUZZ_TRACE every action.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "engine/core/EventListenerKeyboard.h"
#include "spider/SpiderTable.h"
#include "support/FuzzGestures.h"

using engine::Vec2;
using spider_test::SpiderTable;
using Model = SolitaireSpiderViewModel;

namespace {

using fuzz::dispatcher;
using fuzz::envInt;

// The suit counts the games cycle through.
constexpr int kSuits[] = {1, 2, 4};

class FuzzGame {
    friend struct fuzz::Gestures;

  public:
    explicit FuzzGame(unsigned seed) : t(kSuits[seed % 3]), rng(seed), seed_(seed) {}

    void play(int actions) {
        GameRandom::setSeed(static_cast<long>(seed_));
        t.deal();
        if (tallStart()) arrangeTallColumn();
        dealt = t.snapshot();
        for (const auto& c : dealt) deck[c.suit * 100 + c.value]++;
        checkTable("dealt");
        for (int i = 0; i < actions && !won() && !::testing::Test::HasFatalFailure(); ++i) {
            step = i;
            act();
            frames(pick(40));
        }
        if (::testing::Test::HasFatalFailure()) return;
        int moves = t.screen->getMoves();
        std::size_t history = t.model()->getAllCards().front()->getStates().size();
        std::size_t off = t.model()->getDropCards().size();
        bool finished = won();
        if (finished) {
            // Every run left the table, eight piles of one suit each.
            EXPECT_EQ(off, 104u) << where();
            checkRunPiles();
            frames(60 * 11);  // the cards circle for ten seconds before the dialog
            EXPECT_TRUE(t.find("winlayer") && t.find("winlayer")->isVisible()) << where();
        } else {
            undoEverything();
        }
        if (std::getenv("SPIDER_FUZZ_VERBOSE")) {
            std::printf("seed %u (%d suits): %d moves, %zu to undo, %zu cards off%s, %d restarts\n",
                        seed_, kSuits[seed_ % 3], moves, history, off, finished ? ", won" : "",
                        restarts);
        }
    }

  private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    float pickFloat(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    }

    // One-suit games mostly play on purpose, so that runs leave the table and some games
    // are won; the others are mostly random.
    bool purposeful() const { return kSuits[seed_ % 3] == 1 && seed_ % 2 == 0; }

    bool won() const { return t.screen->isWon(); }

    // The other one-suit games start with a column too tall for full steps, as long play
    // in one suit builds, so that moves onto it, off it and back keep it closed up right.
    bool tallStart() const { return kSuits[seed_ % 3] == 1 && seed_ % 2 == 1; }

    // Column 0: five face-down cards under two runs from the king, 26 cards; the other
    // columns share 28 of the cards left, face down under a face-up top; the rest is stock.
    void arrangeTallColumn() {
        std::map<int, std::string> table;
        table[0] = "#Ks #Qs #Js #Ts #9s " + spider_test::run('s', 13, 1) + " " +
                   spider_test::run('s', 13, 6);
        std::map<int, int> left;
        for (int value = 1; value <= 13; ++value) left[value] = 8;
        for (const std::string& code : spider_test::split(table[0])) {
            left[spider_test::valueOf(code[code.size() - 2])]--;  // "#Ks" or "Ks"
        }
        std::vector<int> values;
        for (const auto& [value, n] : left) values.insert(values.end(), n, value);
        std::shuffle(values.begin(), values.end(), rng);
        for (int k = 0; k < 28; ++k) {
            const int column = 1 + k % 9;
            const bool top = k + 9 >= 28;  // the last card each column takes
            std::string& text = table[column];
            if (!text.empty()) text += ' ';
            text += (top ? "" : "#") + spider_test::codeOf(3, values[static_cast<std::size_t>(k)]);
        }
        t.arrange(table);
    }

    std::string where() const {
        std::ostringstream out;
        out << "seed " << seed_ << " step " << step << " (" << lastAction << ")";
        return out.str();
    }

    // Frames one at a time, checking the table whenever it is at rest.
    void frames(int n) {
        for (int i = 0; i < n && !::testing::Test::HasFatalFailure(); ++i) {
            t.run.frames(1);
            // Cards picked up by key lie lifted until they are dropped.
            if (!won() && !t.screen->isCardMove() && t.screen->getTouchId() == -1 &&
                t.screen->getKeyHeld().empty()) {
                checkTable("rest");
            }
        }
    }

    void settle() {
        for (int i = 0; i < 900 && t.screen->isCardMove() && !won(); ++i) frames(1);
    }

    void act() {
        if (std::getenv("SPIDER_FUZZ_TRACE")) std::printf("%d %s\n", step, lastAction.c_str());
        if (t.data()->isGamePause()) {
            // A menu, the settings or the suit choice lies over the table: the back key
            // closes it, as a player would; taps on it could start another game.
            lastAction = "close the dialog";
            dispatcher()->dispatchKeyReleased(engine::kKeyBack);
            return;
        }
        if (pick(40) == 0) {
            restartWithKeptGame();
            return;
        }
        if (pick(100) < 12) {
            keyOrRightClick();
            return;
        }
        if (purposeful() && pick(100) < 85) {
            playALegalMove();
            return;
        }
        int roll = pick(100);
        if (roll < 18) {
            dragSomething();
        } else if (roll < 38) {
            playALegalMove();
        } else if (roll < 58) {
            tapSomething();
        } else if (roll < 66) {
            tapStock();
        } else if (roll < 73) {
            button("Button_Hint");
        } else if (roll < 82) {
            button("Button_Undo");
        } else if (roll < 84) {
            button("Button_Show");
        } else if (roll < 87) {
            const char* dialogs[] = {"Button_Menu", "Button_Setting", "Button_Help"};
            button(dialogs[pick(3)]);
        } else if (roll < 91) {
            lastAction = "tap the table";
            t.tapAt({pickFloat(0, layout().design.width), pickFloat(0, layout().design.height)});
        } else if (roll < 94) {
            twoFingers();
        } else if (roll < 97) {
            cancelledDrag();
        } else if (roll < 99) {
            fuzz::Gestures::turnScreen(*this);
        } else {
            lastAction = "rest";
            settle();
        }
    }

    const TableLayout& layout() const { return t.screen->getTableLayout(); }

    void button(const char* name) {
        lastAction = std::string("press ") + name;
        if (!t.screen->isBarShown() && std::string(name) != "Button_Show") return;
        t.press(name);
    }

    void tapStock() {
        lastAction = "tap the stock";
        const engine::RefVector<Trump>& packet = t.model()->getCloseStockCards();
        t.tapAt(packet.empty() ? t.screen->tablePosition(Model::kLastStock, 0)
                               : packet.back()->getPosition());
    }

    std::vector<Trump*> faceUp() const {
        std::vector<Trump*> out;
        for (Trump* card : t.model()->getFieldCards()) {
            if (!card->getData()->isReverse()) out.push_back(card);
        }
        return out;
    }

    Trump* anyFaceUp() {
        std::vector<Trump*> cards = faceUp();
        return cards.empty() ? nullptr : cards[pick(static_cast<int>(cards.size()))];
    }

    // A point on the card that shows (the strip above the next card of its column).
    Vec2 gripOf(Trump* card) const {
        const TrumpData* d = card->getData();
        bool covered = !t.model()->isLast(d->getFieldX(), d->getFieldY());
        // 35 points up on the portrait table, whose cards are drawn at 0.7 of their art.
        return covered ? card->getPosition() + Vec2(0, 35 * layout().cardScale / 0.7f)
                       : card->getPosition();
    }

    // Where a card would lie on top of the column.
    Vec2 onColumn(int column) const {
        Trump* top = t.model()->getFieldRowBack(column);
        return top ? top->getPosition() + Vec2(0, -layout().faceUpStepY)
                   : t.screen->tablePosition(column, 0);
    }

    Vec2 somePlace() {
        int choice = pick(4);
        if (choice == 0) {
            return {pickFloat(0, layout().design.width), pickFloat(0, layout().design.height)};
        }
        return onColumn(pick(Model::kColumnCount));
    }

    // The finger ends where the card it holds lands on `spot`.
    void dragCardTo(Trump* card, Vec2 spot) {
        Vec2 from = gripOf(card);
        Vec2 to = spot + (from - card->getPosition());
        if (pick(4) == 0) {
            t.run.drag(from, to, pickFloat(0.05f, 0.5f));
        } else {
            t.dragFinger(from, to);
        }
    }

    void dragSomething() {
        Trump* card = anyFaceUp();
        if (!card) return;
        lastAction = std::string("drag ").append(spider_test::codeOf(card));
        dragCardTo(card, somePlace() + Vec2(pickFloat(-25, 25), pickFloat(-25, 25)));
    }

    // Whether `card` and everything on it move together (one suit, falling by one).
    bool headsAGroup(Trump* card) const {
        const auto& row = t.model()->getFieldRow(card->getData()->getFieldX());
        const TrumpData* d = card->getData();
        for (std::size_t i = d->getFieldY() + 1; i < row.size(); ++i) {
            const TrumpData* above = row[i]->getData();
            if (above->getSuit() != d->getSuit() ||
                above->getValue() != d->getValue() - static_cast<int>(i - d->getFieldY())) {
                return false;
            }
        }
        return true;
    }

    // Moves a group where a player who wants to get on would: first onto a card of its own
    // suit that it does not already lie on, then moves that uncover a face-down card or
    // free a column; with none of those it deals a row.
    void playALegalMove() {
        struct Option {
            int rank;
            Trump* card;
            int column;
        };
        std::vector<Option> options;
        SolitaireSpiderViewModel* model = t.model();
        for (Trump* card : faceUp()) {
            if (!headsAGroup(card)) continue;
            const TrumpData* d = card->getData();
            const auto& own = model->getFieldRow(d->getFieldX());
            const Trump* under = d->getFieldY() > 0 ? own[d->getFieldY() - 1] : nullptr;
            bool onItsRun =
                under && !under->getData()->isReverse() && Model::isSpiderDrop(card, under);
            bool uncovers = !under || under->getData()->isReverse();
            for (int column = 0; column < Model::kColumnCount; ++column) {
                if (column == d->getFieldX()) continue;
                Trump* top = model->getFieldRowBack(column);
                int rank = -1;
                if (top && Model::isSpiderSequence(top, card)) {
                    bool sameSuit = top->getData()->getSuit() == d->getSuit();
                    rank = sameSuit && !onItsRun ? 0 : uncovers && under ? 1 : -1;
                } else if (!top && under && !onItsRun) {
                    rank = 2;
                }
                if (rank >= 0) options.push_back({rank, card, column});
            }
        }
        if (options.empty() || (pick(10) == 0 && !model->getCloseStockCards().empty())) {
            tapStock();
            return;
        }
        int best = options.front().rank;
        for (const Option& o : options) best = std::min(best, o.rank);
        std::vector<Option> chosen;
        for (const Option& o : options) {
            if (o.rank == best) chosen.push_back(o);
        }
        const Option& o = chosen[pick(static_cast<int>(chosen.size()))];
        lastAction = std::string("play ").append(spider_test::codeOf(o.card)) + " to " +
                     std::to_string(o.column);
        dragCardTo(o.card, onColumn(o.column));
    }

    // The program ends and starts again with the game it kept; play goes on from there.
    void restartWithKeptGame() { fuzz::Gestures::restartWithKeptGame(*this); }

    void tapSomething() { fuzz::Gestures::tapSomething(*this); }

    void twoFingers() { fuzz::Gestures::twoFingers(*this); }

    void cancelledDrag() { fuzz::Gestures::cancelledDrag(*this); }

    void keyOrRightClick() { fuzz::Gestures::keyOrRightClick(*this); }
    void dismissPrompt() {}

    void undoEverything() { fuzz::Gestures::undoEverything(*this, dealt); }

    void checkRunPiles() {
        SolitaireSpiderViewModel* model = t.model();
        bool gap = false;
        for (int pile = Model::kFirstRunPile; pile <= Model::kLastRunPile; ++pile) {
            const auto& row = model->getFieldRow(pile);
            if (row.empty()) {
                gap = true;
                continue;
            }
            ASSERT_FALSE(gap) << "run pile " << pile << " filled past an empty one, " << where();
            ASSERT_EQ(row.size(), 13u)
                << "run pile " << pile << " " << t.pile(pile) << " " << where();
            int suit = row.front()->getData()->getSuit();
            int firstValue = row.front()->getData()->getValue();
            ASSERT_TRUE(firstValue == 1 || firstValue == 13) << t.pile(pile) << " " << where();
            int stepBy = firstValue == 1 ? 1 : -1;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const TrumpData* d = row[i]->getData();
                ASSERT_EQ(d->getSuit(), suit) << t.pile(pile) << " " << where();
                ASSERT_EQ(d->getValue(), firstValue + stepBy * static_cast<int>(i))
                    << t.pile(pile) << " " << where();
                ASSERT_FALSE(d->isReverse()) << t.pile(pile) << " " << where();
            }
        }
    }

    void checkTable(const char* when) {
        SolitaireSpiderViewModel* model = t.model();
        std::set<Trump*> seen;
        std::map<int, int> faces;
        for (int pile = 0; pile < Model::kPileCount; ++pile) {
            const auto& row = model->getFieldRow(pile);
            for (std::size_t i = 0; i < row.size(); ++i) {
                Trump* card = row[i];
                TrumpData* d = card->getData();
                std::string name = spider_test::codeOf(card) + " in pile " + std::to_string(pile) +
                                   "/" + std::to_string(i) + " " + when + " " + where();
                ASSERT_TRUE(seen.insert(card).second) << "twice in the piles: " << name;
                faces[d->getSuit() * 100 + d->getValue()]++;
                ASSERT_EQ(d->getFieldX(), pile) << name;
                ASSERT_EQ(d->getFieldY(), static_cast<int>(i)) << name;
                ASSERT_EQ(card->getPosition(), t.screen->tablePosition(pile, static_cast<int>(i)))
                    << name;
                if (pile < Model::kFirstStock) {
                    ASSERT_EQ(card->getLocalZOrder(), pile + static_cast<int>(i)) << name;
                } else {
                    ASSERT_TRUE(d->isReverse()) << "a stock card face up: " << name;
                }
                if (i > 0 && pile < Model::kColumnCount) {
                    ASSERT_FALSE(!row[i - 1]->getData()->isReverse() && d->isReverse())
                        << "face down on a face-up card: " << name;
                }
            }
        }
        ASSERT_EQ(seen.size(), 104u) << where();
        ASSERT_EQ(faces, deck) << where();
        for (Trump* card : model->getAllCards()) ASSERT_TRUE(seen.count(card)) << where();
        for (int column = 0; column < Model::kColumnCount; ++column) {
            Trump* top = model->getFieldRowBack(column);
            if (!top) continue;
            ASSERT_FALSE(top->getData()->isReverse()) << "column " << column << " " << where();
        }
        // A finished run never stays on the table once the cards are at rest.
        ASSERT_TRUE(t.screen->getSpiderGroup().empty())
            << "a finished run left behind, " << where();
        checkRunPiles();
    }

    // Made before the table and gone after it: each game starts and ends on the portrait screen.
    testing_support::ScopedScreen screen{testing_support::kPortraitScreen};
    SpiderTable t;
    std::mt19937 rng;
    unsigned seed_;
    int step = -1;
    int restarts = 0;
    std::string lastAction = "deal";
    std::vector<spider_test::CardState> dealt;
    std::map<int, int> deck;
};

}  // namespace

TEST(SpiderFuzz, RandomPlayKeepsTheTableWholeAndUndoGivesBackTheDeal) {
    int games = envInt("SPIDER_FUZZ_GAMES", 6);
    int actions = envInt("SPIDER_FUZZ_ACTIONS", 160);
    int first = envInt("SPIDER_FUZZ_SEED", 1);
    for (int seed = first; seed < first + games && !HasFatalFailure(); ++seed) {
        FuzzGame game(static_cast<unsigned>(seed));
        game.play(actions);
    }
}
