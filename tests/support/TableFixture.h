#pragma once

// What the Klondike and Spider scenario tables share: card codes ("Ah", "Tc", "Ks"; suits
// c d h s are 0 1 2 3), a whole-table snapshot, and a play screen on the headless director
// with a fresh store, the real touch dispatcher and the virtual clock. Each game's table
// derives from TableFixture and adds its own deal, card lookup and layout.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cards/GameRandom.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Director.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"
#include "engine/jni/HostMethods.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "host/AppActivityStandIn.h"
#include "klondike/SavedGame.h"
#include "settings/GameData.h"
#include "settings/SoundGame.h"
#include "spider/SolitaireSpiderScene.h"
#include "sprites/Trump.h"
#include "support/TempDir.h"

namespace testing_support {

inline int suitOf(char c) {
    return static_cast<int>(std::string("cdhs").find(c));
}
inline int valueOf(char c) {
    return static_cast<int>(std::string("A23456789TJQK").find(c)) + 1;
}
inline std::string codeOf(int suit, int value) {
    return std::string(1, "A23456789TJQK"[value - 1]) + "cdhs"[suit];
}
inline std::string codeOf(const Trump* card) {
    return codeOf(card->getData()->getSuit(), card->getData()->getValue());
}

inline std::vector<std::string> split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// One card as the table holds it, for whole-table comparisons.
struct CardState {
    int suit, value, pile, place;
    bool down;
    float x, y;
    bool operator==(const CardState&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const CardState& c) {
    return out << codeOf(c.suit, c.value) << "@" << c.pile << "/" << c.place << (c.down ? "#" : "")
               << "(" << c.x << "," << c.y << ")";
}

// `Table` is the deriving table (it gives model()); `Screen` the play screen it shows.
template <class Table, class Screen>
class TableFixture {
  public:
    // The game's search paths and settings are the deriving table's to set.
    TableFixture() {
        engine::Director::getInstance()->reset();
        engine::AudioEngine::reset();
        engine::HostMethods::reset();
        AppActivityStandIn::install();
        SoundGame::destroyInstance();
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreDirectory(store.path());
    }
    ~TableFixture() {
        engine::Director::getInstance()->reset();
        GameData::destroyInstance();
        SoundGame::destroyInstance();
        engine::UserDefault::destroyInstance();
        GameRandom::seedFromEntropy();
    }
    TableFixture(const TableFixture&) = delete;
    TableFixture& operator=(const TableFixture&) = delete;

    static GameData* data() { return GameData::getInstance(); }

    // Shows a new play screen; the deal starts 1.5 s later.
    void show() {
        sceneRoot = Screen::createScene();
        engine::Director::getInstance()->runWithScene(sceneRoot);
        screen = dynamic_cast<Screen*>(sceneRoot->getChildren().front());
    }
    // Shows the screen and waits until the dealt top cards are face up.
    void showDealt() {
        show();
        run.advance(1.5);
        settle();
        takeSounds();
        takeHostCalls();
    }

    // A new start of the program that goes on with the game kept in the store folder, as
    // the main menu's button does: the process forgets everything but the files, and the
    // screen is built from the kept game. The old screen keeps its game first, as going to
    // the background would.
    void resumeKeptGame() {
        constexpr bool spider = std::is_same_v<Screen, SolitaireSpiderScene>;
        constexpr SavedGame::Kind kind =
            spider ? SavedGame::Kind::Spider : SavedGame::Kind::Klondike;
        if (screen) screen->keepGame();
        screen = nullptr;
        sceneRoot = nullptr;
        engine::Director::getInstance()->reset();
        GameData::destroyInstance();
        SoundGame::destroyInstance();
        engine::UserDefault::destroyInstance();
        std::optional<SavedGame> kept = SavedGame::load(kind);
        ASSERT_TRUE(kept) << "no game kept";
        sceneRoot = Screen::createResumedScene(std::move(*kept));
        ASSERT_TRUE(sceneRoot);
        engine::Director::getInstance()->runWithScene(sceneRoot);
        screen = dynamic_cast<Screen*>(sceneRoot->getChildren().front());
        ASSERT_TRUE(table().model()) << "the kept game was not laid out";
    }

    // Every card's undo history: where it lay and stood before each move.
    std::vector<std::vector<CardState>> histories() const {
        std::vector<std::vector<CardState>> out;
        for (Trump* card : table().model()->getAllCards()) {
            out.emplace_back();
            for (std::size_t k = 0; k < card->getStates().size(); ++k) {
                const TrumpData* was = card->getStates().at(k);
                const engine::Vec2 stood = card->getPositions().at(k);
                out.back().push_back({was->getSuit(), was->getValue(), was->getFieldX(),
                                      was->getFieldY(), was->isReverse(), stood.x, stood.y});
            }
        }
        return out;
    }

    // A Klondike deal's number and what the table shows of it ("Deal N", its winnable
    // mark); nothing for Spider.
    std::string dealShown() const {
        if constexpr (std::is_same_v<Screen, SolitaireSpiderScene>) {
            return "";
        } else {
            auto* line = dynamic_cast<engine::ui::Text*>(screen->getChildByName("Text_DealNumber"));
            return std::to_string(table().model()->getDealNumber()) + " " +
                   (line ? line->getString() : "(no line)");
        }
    }

    // resumeKeptGame() on a table at rest, checking that table, undo history, score, moves,
    // hint charges, clock and deal number come back exactly. `where` names the moment for a
    // failure.
    void restartAndExpectTheSameGame(const std::string& where) {
        const std::vector<CardState> before = snapshot();
        const auto history = histories();
        const int score = screen->getScore();
        const int moves = screen->getMoves();
        const int penalty = screen->getPenalty();
        const double clock = screen->getTimePlay();
        const std::string deal = dealShown();
        resumeKeptGame();
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_EQ(snapshot(), before) << where;
        ASSERT_EQ(histories(), history) << where;
        EXPECT_EQ(screen->getScore(), score) << where;
        EXPECT_EQ(screen->getMoves(), moves) << where;
        EXPECT_EQ(screen->getPenalty(), penalty) << where;
        EXPECT_EQ(screen->getTimePlay(), clock) << where;
        EXPECT_EQ(dealShown(), deal) << where;
    }

    // Follows the screen a replay brought in, once its deal has settled. Fatal when the
    // running screen is not a new one of this game.
    void takeOverReplay() {
        auto* again = dynamic_cast<Screen*>(
            engine::Director::getInstance()->getRunningScene()->getChildren().front());
        ASSERT_NE(again, nullptr);
        ASSERT_NE(again, screen);
        screen = again;
        run.advance(1.5);
        settle();
    }

    // The pile as codes, bottom first; face-down cards carry a leading '#'.
    std::string pile(int n) const {
        std::string text;
        for (Trump* c : table().model()->getFieldRow(n)) {
            if (!text.empty()) text += ' ';
            text += (c->getData()->isReverse() ? "#" : "") + codeOf(c);
        }
        return text;
    }

    // Steps frames until no card moves (at most `limit` seconds).
    void settle(double limit = 10) {
        for (double t = 0; t < limit && screen->isCardMove(); t += engine::HeadlessRunner::kFrame) {
            run.frames(1);
        }
        EXPECT_FALSE(screen->isCardMove()) << "cards still moving after " << limit << " s";
    }

    void tapAt(engine::Vec2 p) { run.tap(p); }
    // A drag whose first step already passes the 50-point threshold, so the cards follow
    // the finger exactly and the picked card ends `to - from` away from where it lay.
    void dragFinger(engine::Vec2 from, engine::Vec2 to) {
        engine::Vec2 way = to - from;
        float length = way.length();
        engine::Vec2 first = length > 60 ? from + way * (60 / length) : to;
        run.touchDown(from);
        run.frames(1);
        run.touchMove(first);
        for (int i = 1; i <= 10; ++i) {
            run.frames(1);
            run.touchMove(first + (to - first) * (static_cast<float>(i) / 10));
        }
        run.frames(1);
        run.touchUp(to);
    }

    engine::Node* find(const std::string& name, engine::Node* root = nullptr) const {
        return engine::ui::seekWidgetByName(root ? root : screen, name);
    }
    std::string label(const std::string& name, engine::Node* root = nullptr) const {
        auto* text =
            dynamic_cast<engine::ui::Text*>(find(name, root ? root : screen->getLayoutRoot()));
        return text ? text->getString() : "<missing " + name + ">";
    }
    // Taps the middle of a widget as a finger would.
    void press(const std::string& name, engine::Node* root = nullptr) {
        engine::Node* widget = find(name, root);
        ASSERT_NE(widget, nullptr) << name;
        engine::Size size = widget->getContentSize();
        run.tap(widget->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    // The top edge of the button bar where the layout draws it now.
    float barTop() const {
        engine::Node* bar = find("bottomBar", screen->getLayoutRoot());
        EXPECT_NE(bar, nullptr);
        return bar ? bar->convertToWorldSpace(engine::Vec2(0, bar->getContentSize().height)).y : 0;
    }
    // Every card of a column lies at the place the screen gives it and wholly above the bar.
    template <class RestPlace>
    void expectColumnAtRestAboveBar(const engine::RefVector<Trump>& column, RestPlace restPlace) {
        for (Trump* c : column) {
            const TrumpData* d = c->getData();
            SCOPED_TRACE(codeOf(c) + " in place " + std::to_string(d->getFieldY()));
            EXPECT_EQ(c->getPosition(), restPlace(d->getFieldX(), d->getFieldY()));
            EXPECT_GE(c->getBoundingBox().getMinY(), barTop() - 0.01f);
        }
    }

    std::vector<std::string> takeSounds() { return engine::AudioEngine::takeStartedFiles(); }
    std::vector<std::string> takeHostCalls() { return engine::HostMethods::takeRecordedCalls(); }

    std::vector<CardState> snapshot() const {
        std::vector<CardState> out;
        for (Trump* c : table().model()->getAllCards()) {
            TrumpData* d = c->getData();
            out.push_back({d->getSuit(), d->getValue(), d->getFieldX(), d->getFieldY(),
                           d->isReverse(), c->getPositionX(), c->getPositionY()});
        }
        return out;
    }

    testing_support::TempDir store;
    engine::HeadlessRunner run;
    engine::RefPtr<engine::Scene> sceneRoot;
    Screen* screen = nullptr;

  protected:
    // Puts every card where the screen rests it, as the deriving table's layout left it.
    template <class RestPlace>
    static void restAll(const std::vector<Trump*>& cards, RestPlace restPlace) {
        for (Trump* c : cards) {
            c->refresh();
            c->setPosition(restPlace(c->getData()->getFieldX(), c->getData()->getFieldY()));
            c->setLocalZOrder(c->getData()->getFieldX() + c->getData()->getFieldY());
        }
    }

  private:
    const Table& table() const { return static_cast<const Table&>(*this); }
};

}  // namespace testing_support
