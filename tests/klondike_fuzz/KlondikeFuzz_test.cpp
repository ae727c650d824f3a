// Plays many seeded Klondike games with random touches, drags and button presses, some of
// them while cards are still flying, and checks the table after every frame on which it is
// at rest. Now and then the program "restarts" with the game it kept, which must come back
// exactly. At the end of each game it undoes every move and expects the deal back exactly.
//
// KLONDIKE_FUZZ_GAMES (default 10) and KLONDIKE_FUZZ_ACTIONS (default 300) make it longer;
// KLONDIKE_FUZZ_SEED starts at another seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "engine/core/EventListenerKeyboard.h"
#include "klondike_scene/KlondikeTable.h"
#include "screens/AutoLayer.h"
#include "support/FuzzGestures.h"

using engine::Vec2;
using klondike_test::KlondikeTable;

namespace {

using fuzz::dispatcher;
using fuzz::envInt;

class FuzzGame {
    friend struct fuzz::Gestures;

  public:
    FuzzGame(unsigned seed) : rng(seed), seed_(seed) {}

    void play(int actions) {
        t.data()->setGameType(GameData::GameType::Normal);
        t.data()->setDropCount(pick(2) ? 3 : 1);
        t.data()->setScoringType(static_cast<GameData::ScoringType>(pick(3)));
        GameRandom::setSeed(static_cast<long>(seed_));
        // Every other game takes its hints from the solver, searching in the frame loop on
        // a small budget so that the game repeats exactly.
        if (seed_ % 2 == 0) KlondikeAdvisor::setMode(KlondikeAdvisor::Mode::Inline, 2'000);
        // Every fourth game is a winnable deal from the shipped pool: the proof has no time.
        if (seed_ % 4 == 1) {
            WinnableDeal::setWanted(true);
            WinnableDeal::setBudget({.seconds = 0});
        }
        t.deal();
        if (seed_ % 4 == 1) {
            ASSERT_NE(t.dealShown().find("  ·  winnable"), std::string::npos) << t.dealShown();
        }
        if (endgame()) arrangeEndgame();
        if (tallStart()) arrangeTallColumn();
        dealt = t.snapshot();
        checkTable("dealt");
        for (int i = 0; i < actions && !won() && !::testing::Test::HasFatalFailure(); ++i) {
            step = i;
            act();
            frames(pick(45));
        }
        int moves = t.screen->getMoves();
        std::size_t history = t.model()->getAllCards().front()->getStates().size();
        std::size_t up = t.model()->getDropCards().size();
        bool finished = won();
        if (::testing::Test::HasFatalFailure()) return;
        if (finished) {
            // A menu or the help page opened during the automatic finish holds the win
            // dialog back until it is closed; a player closes it first.
            closeDialog();
            frames(60 * 11);
            EXPECT_TRUE(t.find("winlayer") && t.find("winlayer")->isVisible()) << where();
        } else {
            undoEverything();
        }
        if (std::getenv("KLONDIKE_FUZZ_VERBOSE")) {
            std::printf(
                "seed %u: %d moves, %zu to undo, %zu on the foundations%s, %d restarts, %d "
                "replays\n",
                seed_, moves, history, up, finished ? ", won" : "", restarts, replays);
        }
    }

  private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    float pickFloat(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    }

    // Every fifth game starts near its end (sevens up, the rest spread over the columns and
    // a short stock), so that the automatic finish and the win come up too.
    bool endgame() const { return seed_ % 5 == 0; }
    bool purposeful() const { return seed_ % 3 == 0 || endgame(); }

    void arrangeEndgame() {
        std::vector<std::string> rest;
        for (int suit = 0; suit < 4; ++suit) {
            for (int value = 8; value <= 13; ++value)
                rest.push_back(klondike_test::codeOf(suit, value));
        }
        std::shuffle(rest.begin(), rest.end(), rng);
        std::map<int, std::string> piles;
        std::size_t next = 0;
        auto lay = [&](int pile, int n) {
            for (int i = 0; i < n && next < rest.size(); ++i) {
                bool top = i == n - 1 && pile < 7;
                std::string& text = piles[pile];
                if (!text.empty()) text.push_back(' ');
                if (!top) text.push_back('#');
                text.append(rest[next++]);
            }
        };
        lay(klondike_test::kStock, 4);
        for (int column = 0; column < 7; ++column) lay(column, column < 6 ? 3 : 2);
        t.arrange(piles);
    }

    // Other games start with a column too tall for full steps (six face down under a whole
    // king-to-ace run), so that playing off it and back keeps it closed up right.
    bool tallStart() const { return seed_ % 5 == 2; }

    void arrangeTallColumn() {
        const std::string tall = "#2c #3c #4c #5c #6c #7c Kd Qs Jd Ts 9d 8s 7d 6s 5d 4s 3d 2s Ad";
        std::set<std::string> used;
        for (const std::string& code : klondike_test::split(tall))
            used.insert(code[0] == '#' ? code.substr(1) : code);
        std::vector<std::string> rest;
        for (int suit = 0; suit < 4; ++suit) {
            for (int value = 1; value <= 13; ++value) {
                const std::string code = klondike_test::codeOf(suit, value);
                if (!used.count(code)) rest.push_back(code);
            }
        }
        std::shuffle(rest.begin(), rest.end(), rng);
        std::map<int, std::string> piles = {{6, tall}};
        std::size_t next = 0;
        for (int column = 0; column < 6; ++column) {
            piles[column] = "#" + rest[next] + " " + rest[next + 1];
            next += 2;
        }
        for (std::string& text = piles[klondike_test::kStock]; next < rest.size(); ++next) {
            if (!text.empty()) text.push_back(' ');
            text += "#" + rest[next];
        }
        t.arrange(piles);
    }

    bool won() const { return t.model()->getDropCards().size() == 52; }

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
            if (!t.screen->isCardMove() && t.screen->getTouchId() == -1 &&
                t.screen->getKeyHeld().empty())
                checkTable("rest");
        }
    }

    void settle() {
        for (int i = 0; i < 600 && t.screen->isCardMove() && !won(); ++i) frames(1);
    }

    AutoLayer* prompt() const { return dynamic_cast<AutoLayer*>(t.find("winlayer")); }

    // A menu or the help page lies over the table: the back key closes it, as a player
    // would; random taps on it could start another game under the test's feet.
    bool closeDialog() {
        if (!t.data()->isGamePause()) return false;
        lastAction = "close the dialog";
        dispatcher()->dispatchKeyReleased(engine::kKeyBack);
        return true;
    }

    void act() {
        if (std::getenv("KLONDIKE_FUZZ_TRACE")) std::printf("%d %s\n", step, lastAction.c_str());
        if (AutoLayer* open = prompt()) {
            lastAction = "answer the prompt";
            // The back key says no, as the No button does.
            const int answer = pick(3);
            if (answer == 2) {
                dispatcher()->dispatchKeyReleased(engine::kKeyBack);
            } else {
                t.press(answer == 1 ? "Button_Yes" : "Button_No", open);
            }
            return;
        }
        if (closeDialog()) return;
        if (pick(100) < 12) {
            keyOrRightClick();
            return;
        }
        // Every third game plays mostly on purpose, so that some reach the automatic finish
        // and the win.
        if (purposeful() && pick(100) < 85) {
            if (pick(4) == 0) {
                lastAction = "tap the stock";
                t.tapAt(layout().stockPlace);
            } else {
                playALegalMove();
            }
            return;
        }
        if (pick(40) == 0) {
            restartWithKeptGame();
            return;
        }
        if (pick(80) == 0) {
            replayTheDeal();
            return;
        }
        int roll = pick(100);
        if (roll < 15) {
            dragSomething();
        } else if (roll < 30) {
            playALegalMove();
        } else if (roll < 50) {
            tapSomething();
        } else if (roll < 65) {
            lastAction = "tap the stock";
            t.tapAt(layout().stockPlace);
        } else if (roll < 72) {
            button("Button_Hint");
        } else if (roll < 80) {
            button("Button_Undo");
        } else if (roll < 83) {
            button("Button_Show");
        } else if (roll < 85) {
            button(pick(2) ? "Button_Menu" : "Button_Help");
        } else if (roll < 89) {
            lastAction = "tap the table";
            t.tapAt({pickFloat(0, layout().design.width), pickFloat(0, layout().design.height)});
        } else if (roll < 93) {
            twoFingers();
        } else if (roll < 96) {
            cancelledDrag();
        } else if (roll < 98) {
            turnScreen();
        } else {
            lastAction = "rest";
            settle();
        }
    }

    const TableLayout& layout() const { return t.screen->getTableLayout(); }

    void turnScreen() { fuzz::Gestures::turnScreen(*this); }

    void button(const char* name) {
        lastAction = std::string("press ") + name;
        if (!t.screen->isBarShown() && std::string(name) != "Button_Show") return;
        t.press(name);
    }

    std::vector<Trump*> faceUp() const {
        std::vector<Trump*> out;
        for (Trump* card : t.model()->getAllCards()) {
            int pile = card->getData()->getFieldX();
            if (!card->getData()->isReverse() && pile <= klondike_test::kWaste) out.push_back(card);
        }
        return out;
    }

    Trump* anyFaceUp() {
        std::vector<Trump*> cards = faceUp();
        return cards.empty() ? nullptr : cards[pick(static_cast<int>(cards.size()))];
    }

    // A point on the card that shows (the strip above the next card of a column).
    Vec2 gripOf(Trump* card) const {
        const auto& row = t.model()->getFieldRow(card->getData()->getFieldX());
        bool covered = card != row.back() && card->getData()->getFieldX() < 7;
        return card->getPosition() + Vec2(0, covered ? 40 * layout().cardScale : 0);
    }

    Vec2 somePlace() {
        int choice = pick(4);
        if (choice == 0) {
            return {pickFloat(0, layout().design.width), pickFloat(0, layout().design.height)};
        }
        if (choice == 1) {
            return {layout().columnCentreX(static_cast<float>(pick(4))), layout().topRowY};
        }
        int column = pick(7);
        Trump* top = t.model()->getFieldRowBack(column);
        return top ? top->getPosition()
                   : Vec2(layout().columnCentreX(static_cast<float>(column)), layout().columnY);
    }

    void dragSomething() {
        Trump* card = anyFaceUp();
        if (!card) return;
        lastAction = std::string("drag ").append(klondike_test::codeOf(card));
        Vec2 to = somePlace() + Vec2(pickFloat(-30, 30), pickFloat(-30, 30));
        if (pick(4) == 0) {
            t.run.drag(gripOf(card), to, pickFloat(0.05f, 0.5f));
        } else {
            t.dragFinger(gripOf(card), to);
        }
    }

    // Drags a card to a place that takes it, the way a player would choose: foundations
    // first, then moves that uncover a card, then cards from the waste. Moves that only shift
    // a run between two face-up cards are left out, so that games get somewhere.
    void playALegalMove() {
        struct Option {
            int rank;
            Trump* card;
            Vec2 to;
        };
        std::vector<Option> options;
        SolitaireKlondikeViewModel* model = t.model();
        for (Trump* card : faceUp()) {
            TrumpData* d = card->getData();
            int pile = d->getFieldX();
            if (pile == klondike_test::kWaste && card != model->getDraggableStockRow()) continue;
            if (pile >= 7 && pile <= 10) continue;
            bool top = model->isLast(pile, d->getFieldY());
            const auto& own = model->getDropRow(7 + d->getSuit());
            bool fits = own.empty() ? d->getValue() == 1
                                    : SolitaireKlondikeViewModel::isKlondikeDrop(own.back(), card);
            if (top && fits)
                options.push_back(
                    {0,
                     card,
                     {layout().columnCentreX(static_cast<float>(d->getSuit())), layout().topRowY}});
            bool uncovers =
                pile < 7 &&
                (d->getFieldY() == 0
                     ? d->getValue() != 13
                     : model->getFieldRow(pile)[d->getFieldY() - 1]->getData()->isReverse());
            int rank = uncovers ? 1 : pile == klondike_test::kWaste ? 2 : -1;
            if (rank < 0) continue;
            for (int column = 0; column < 7; ++column) {
                Trump* target = model->getFieldRowBack(column);
                bool takes = target
                                 ? column != pile &&
                                       SolitaireKlondikeViewModel::isKlondikeSequence(target, card)
                                 : d->getValue() == 13;
                if (!takes) continue;
                Vec2 to = target ? target->getPosition()
                                 : Vec2(layout().columnCentreX(static_cast<float>(column)),
                                        layout().columnY);
                options.push_back({rank, card, to});
            }
        }
        if (options.empty()) {
            lastAction = "no legal move: tap the stock";
            t.tapAt(layout().stockPlace);
            return;
        }
        int best = options.front().rank;
        for (const Option& o : options) best = std::min(best, o.rank);
        std::vector<Option> chosen;
        for (const Option& o : options) {
            if (o.rank == best) chosen.push_back(o);
        }
        const Option& o = chosen[pick(static_cast<int>(chosen.size()))];
        lastAction = std::string("play ").append(klondike_test::codeOf(o.card));
        t.dragFinger(gripOf(o.card), o.to);
    }

    // The program ends and starts again with the game it kept: table, undo history, score,
    // moves, hint charges and clock come back exactly, and play goes on from there.
    void restartWithKeptGame() { fuzz::Gestures::restartWithKeptGame(*this); }

    // Replay from the menu deals the same number again, marked as it was (also after a
    // restart), and the game starts over from that deal.
    void replayTheDeal() {
        lastAction = "replay the deal";
        const std::string deal = t.dealShown();
        if (!t.screen->isBarShown()) t.press("Button_Show");
        t.press("Button_Menu");
        t.press("Button_Replay", t.find("menulayer"));
        t.run.advance(1.6);  // the fade
        ASSERT_NO_FATAL_FAILURE(t.takeOverReplay()) << where();
        EXPECT_EQ(t.dealShown(), deal) << where();
        EXPECT_EQ(t.screen->getMoves(), 0) << where();
        // The end is compared on the portrait table, so the deal is taken there too.
        testing_support::useScreen(testing_support::kPortraitScreen);
        settle();
        frames(2);
        dealt = t.snapshot();
        checkTable("replayed");
        ++replays;
    }

    void tapSomething() { fuzz::Gestures::tapSomething(*this); }

    void twoFingers() { fuzz::Gestures::twoFingers(*this); }

    void cancelledDrag() { fuzz::Gestures::cancelledDrag(*this); }

    void keyOrRightClick() { fuzz::Gestures::keyOrRightClick(*this); }
    void dismissPrompt() {
        if (AutoLayer* open = prompt()) t.press("Button_No", open);
    }

    void undoEverything() { fuzz::Gestures::undoEverything(*this, dealt); }

    void checkTable(const char* when) {
        SolitaireKlondikeViewModel* model = t.model();
        std::set<Trump*> seen;
        std::set<int> faces;
        for (int pile = 0; pile < 16; ++pile) {
            const auto& row = model->getFieldRow(pile);
            for (std::size_t i = 0; i < row.size(); ++i) {
                Trump* card = row[i];
                TrumpData* d = card->getData();
                ASSERT_TRUE(seen.insert(card).second) << "twice in the piles, " << where();
                faces.insert(d->getSuit() * 100 + d->getValue());
                ASSERT_EQ(d->getFieldX(), pile) << klondike_test::codeOf(card) << " " << where();
                ASSERT_EQ(d->getFieldY(), static_cast<int>(i))
                    << klondike_test::codeOf(card) << " " << where();
                if (pile <= klondike_test::kStock) {
                    ASSERT_EQ(card->getPosition(),
                              t.screen->cardPosition(pile, static_cast<int>(i)))
                        << klondike_test::codeOf(card) << " on pile " << pile << " place " << i
                        << ", " << when << " " << where();
                }
                if (pile <= klondike_test::kWaste) {
                    ASSERT_EQ(card->getLocalZOrder(), pile + static_cast<int>(i))
                        << klondike_test::codeOf(card) << " " << where();
                }
            }
        }
        ASSERT_EQ(seen.size(), 52u) << where();
        ASSERT_EQ(faces.size(), 52u) << where();
        for (Trump* card : model->getAllCards()) ASSERT_TRUE(seen.count(card)) << where();
        for (int column = 0; column < 7; ++column) {
            Trump* top = model->getFieldRowBack(column);
            if (!top) continue;
            ASSERT_FALSE(top->getData()->isReverse()) << "column " << column << " " << where();
        }
        ASSERT_TRUE(model->getFieldRow(14).empty() && model->getFieldRow(15).empty()) << where();
    }

    // Made before the table and gone after it: each game starts and ends on the portrait screen.
    testing_support::ScopedScreen screen{testing_support::kPortraitScreen};
    KlondikeTable t;
    std::mt19937 rng;
    unsigned seed_;
    int step = -1;
    int restarts = 0;
    int replays = 0;
    std::string lastAction = "deal";
    std::vector<klondike_test::CardState> dealt;
};

}  // namespace

TEST(KlondikeFuzz, RandomPlayKeepsTheTableWholeAndUndoGivesBackTheDeal) {
    int games = envInt("KLONDIKE_FUZZ_GAMES", 10);
    int actions = envInt("KLONDIKE_FUZZ_ACTIONS", 300);
    int first = envInt("KLONDIKE_FUZZ_SEED", 1);
    for (int seed = first; seed < first + games && !HasFatalFailure(); ++seed) {
        FuzzGame game(static_cast<unsigned>(seed));
        game.play(actions);
    }
}

// Games that once found a fault, played on every run so it stays mended.
// 1001: a drag cancelled after the screen had turned sent the picked card back to where it
// was lifted, a float step off its place, and undo later found it there.
TEST(KlondikeFuzz, GamesThatOnceFoundAFaultStillPass) {
    for (unsigned seed : {1001u}) {
        FuzzGame game(seed);
        game.play(300);
        if (HasFatalFailure()) return;
    }
}
