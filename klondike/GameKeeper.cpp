/*
 * Carries one table between the live screen and its kind's file. resumeWith parks a game in
 * pending, and restore checks it and builds the table through layOut; a fresh deal goes through
 * takeOverSlot on its first tick instead. From then on tick compares the screen's move and penalty
 * counters with those last kept and, at rest, passes the table through capture into lastRest and
 * on to the file. The list of owners is shared by the keepers and decides which one may write a
 * kind's file, while countedPlayed and winTaken let a game be counted once.
 */
#include "klondike/GameKeeper.h"

#include <array>
#include <utility>
#include <vector>

#include "cards/TrumpData.h"
#include "klondike/SavedGameCheck.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "klondike/SolitaireKlondikeViewModel.h"
#include "settings/GameData.h"
#include "settings/GameStats.h"
#include "spider/SolitaireSpiderScene.h"
#include "spider/SolitaireSpiderViewModel.h"

using engine::RefPtr;
using engine::RefVector;
using Kind = SavedGame::Kind;

namespace {

// The keeper whose game its kind's file holds, one per kind.
std::array<const GameKeeper*, 2>& owners() {
    // Both slots start as null: until a keeper deals or restores a game, neither file has an owner
    // and writeRest does nothing.
    static std::array<const GameKeeper*, 2> keepers{};
    return keepers;
}

std::size_t slot(Kind kind) {
    return kind == Kind::Klondike ? 0 : 1;
}

std::string modeOf(const SavedGame& game) {
    return GameStats::modeKey(game.kind == Kind::Spider,
                              game.gameType == static_cast<int>(GameData::GameType::Daily),
                              game.dropCount, game.scoringType, game.suits);
}

// One undo state of a card: suit and value are the card's own, and only pile, place and face
// differ from step to step.
RefPtr<TrumpData> record(const SavedGame::Card& card, const SavedGame::Place& at) {
    RefPtr<TrumpData> data = TrumpData::create(card.suit, card.value, at.down);
    data->setFieldX(at.pile);
    data->setFieldY(at.place);
    return data;
}

}  // namespace

GameKeeper::GameKeeper(SolitaireKlondikeScene& owner) : screen(owner) {}

GameKeeper::~GameKeeper() {
    // Clears the slot only where it still names this keeper, as a newer screen may hold it by now.
    // A stale address left behind could match a later keeper built in the same spot, which would
    // then own a file it never took over.
    for (const GameKeeper*& keeper : owners())
        if (keeper == this) keeper = nullptr;
}

Kind GameKeeper::kind() const {
    return dynamic_cast<const SolitaireSpiderScene*>(&screen) ? Kind::Spider : Kind::Klondike;
}

// Null until the screen has its model. tick, keepNow and layOut test for that; row and capture do
// not, and may be called only once there is a table.
const RefVector<Trump>* GameKeeper::cards() const {
    if (const auto* spider = dynamic_cast<const SolitaireSpiderScene*>(&screen)) {
        return spider->spiderModel ? &spider->spiderModel->getAllCards() : nullptr;
    }
    return screen.model ? &screen.model->getAllCards() : nullptr;
}

RefVector<Trump>& GameKeeper::row(int pile) const {
    if (const auto* spider = dynamic_cast<const SolitaireSpiderScene*>(&screen)) {
        return spider->spiderModel->getFieldRow(pile);
    }
    return screen.model->getFieldRow(pile);
}

int GameKeeper::pileCount() const {
    return kind() == Kind::Spider ? SolitaireSpiderViewModel::kPileCount
                                  : SolitaireKlondikeViewModel::kPileCount;
}

bool GameKeeper::atRest() const {
    return !screen.isCardMove() && !screen.isDragging();
}

bool GameKeeper::owns() const {
    return owners()[slot(kind())] == this;
}

std::string GameKeeper::statsMode() const {
    return started ? modeOf(mode) : "";
}

void GameKeeper::resumeWith(SavedGame game) {
    GameData* data = GameData::getInstance();
    // The draw count stays the player's setting for the next deal; the table keeps the
    // game's own.
    data->setGameType(static_cast<GameData::GameType>(game.gameType));
    data->setScoringType(static_cast<GameData::ScoringType>(game.scoringType));
    data->setNumberOfSuit(game.suits);
    if (game.gameType == static_cast<int>(GameData::GameType::Daily)) {
        // The day a resumed daily game solves is its own, whatever today is.
        data->setYearSelect(game.dailyYear);
        data->setMonthSelect(game.dailyMonth);
        data->setDaySelect(game.dailyDay);
    }
    pending = std::move(game);
}

bool GameKeeper::restore() {
    if (!pending) return false;
    // Taken out of pending before the checks, so that a second call finds nothing, whatever became
    // of the first.
    SavedGame game = std::move(*pending);
    pending.reset();
    std::string why;
    if (game.kind != kind()) why = "a game of the other kind";
    if (!why.empty() || !SavedGameCheck::isPlayable(game, why) || !layOut(game, why)) {
        SavedGame::setAside(kind(), why);
        GameData::getInstance()->setGameType(GameData::GameType::Normal);
        return false;
    }
    mode = game;
    // capture copies mode and appends the table's cards to it, so 52 cards left here would make a
    // Klondike file of 104, which the reader refuses.
    mode.cards.clear();
    started = true;
    // A written game has at least one move, so it was counted as played before it was saved. The
    // kept counters set next match the table's, which spares the first tick a needless write.
    countedPlayed = true;
    keptMoves = game.moves;
    keptPenalty = game.penalty;
    lastRest = std::move(game);
    owners()[slot(kind())] = this;
    return true;
}

bool GameKeeper::layOut(const SavedGame& game, std::string& why) {
    // Two sets of card data with the same suits and values: the places and faces given to the
    // model's cards below must not reach the set that Replay deals from.
    RefVector<TrumpData> deal;
    RefVector<TrumpData> dealCopies;
    for (const SavedGame::Card& card : game.cards) {
        deal.pushBack(TrumpData::create(card.suit, card.value, true));
        dealCopies.pushBack(TrumpData::create(card.suit, card.value, true));
    }
    if (auto* spider = dynamic_cast<SolitaireSpiderScene*>(&screen)) {
        spider->spiderModel = SolitaireSpiderViewModel::createWithDeal(deal);
    } else {
        screen.model =
            SolitaireKlondikeViewModel::createWithDeal(deal, game.dropCount, game.dealNumber);
        screen.provenWinnable = game.winnable;
    }
    if (!cards()) {
        why = "the table could not be made";
        return false;
    }
    const RefVector<Trump>& all = *cards();
    // Cards are matched by index alone, so createWithDeal has to keep the order of the deal it is
    // given. capture walks getAllCards in that same order when it writes.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const SavedGame::Card& card = game.cards[i];
        TrumpData* data = all[i]->getData();
        data->setFieldX(card.now.pile);
        data->setFieldY(card.now.place);
        data->setReverse(card.now.down);
        RefVector<TrumpData> states;
        std::vector<engine::Vec2> places;
        for (const SavedGame::Step& step : card.history) {
            states.pushBack(record(card, step.at));
            places.push_back({static_cast<float>(step.x), static_cast<float>(step.y)});
        }
        all[i]->setHistory(std::move(states), std::move(places));
        all[i]->refresh();
    }
    // The rows are emptied of whatever the new model put there and filled by the pile numbers set
    // above. Filling follows the order of getAllCards, not the place within the pile, so sortCards
    // comes after it.
    for (int pile = 0; pile < pileCount(); ++pile) row(pile).clear();
    for (Trump* card : all) row(card->getData()->getFieldX()).pushBack(card);
    screen.sortCards();
    // Replay deals this game again, under its number and mark.
    GameData* data = GameData::getInstance();
    data->savedDeal = std::move(dealCopies);
    data->savedDealNumber = game.dealNumber;
    data->savedDealWinnable = game.winnable;
    screen.score = game.score;
    screen.moves = game.moves;
    screen.penalty = game.penalty;
    screen.timePlay.resumeAt(game.timePlay);
    screen.layOutAtRest();
    showCounters();
    return true;
}

void GameKeeper::showCounters() {
    // Reads the clock and counters off the screen, so they must be set before the call: 754
    // seconds give 12 and 34 for the label.
    const int whole = screen.timePlay.wholeSeconds();
    screen.setLabel("Text_Time", SolitaireKlondikeScene::formatClock(whole / 60, whole % 60));
    screen.updateMoves(0);
    screen.updateScore();
}

SavedGame GameKeeper::capture() const {
    SavedGame game = mode;
    game.score = screen.score;
    game.moves = screen.moves;
    game.penalty = screen.penalty;
    game.timePlay = screen.timePlay.seconds();
    for (Trump* card : *cards()) {
        const TrumpData* data = card->getData();
        SavedGame::Card kept{data->getSuit(),
                             data->getValue(),
                             {data->getFieldX(), data->getFieldY(), data->isReverse()},
                             {}};
        // States and positions run in step, one pair for each recorded move, and are joined here
        // into one history entry; layOut splits them again.
        const RefVector<TrumpData>& states = card->getStates();
        for (std::size_t k = 0; k < states.size(); ++k) {
            const TrumpData* was = states.at(k);
            const engine::Vec2 stood = card->getPositions().at(k);
            kept.history.push_back(
                {{was->getFieldX(), was->getFieldY(), was->isReverse()}, stood.x, stood.y});
        }
        game.cards.push_back(std::move(kept));
    }
    return game;
}

void GameKeeper::tick() {
    if (screen.isOnline() || !cards()) return;
    // A restored game has started already and skips this, or it would find its own file, count
    // itself as lost and delete it.
    if (!started) takeOverSlot();
    // Asked before atRest, so that a win is counted even while cards are still moving, and nothing
    // is written after it.
    if (screen.won) {
        if (!winTaken) takeWin();
        return;
    }
    if (!atRest()) return;
    if (screen.moves == keptMoves && screen.penalty == keptPenalty) return;
    keepAtRest();
}

// The settings are copied into mode once, at the deal. Changing them during play therefore cannot
// move the game to another line of the statistics.
void GameKeeper::takeOverSlot() {
    started = true;
    GameData* data = GameData::getInstance();
    mode.kind = kind();
    mode.gameType = static_cast<int>(data->getGameType());
    // The draw count the table was dealt with, which a later change of the setting leaves.
    mode.dropCount = kind() == Kind::Klondike ? screen.getTableDropCount() : data->getDropCount();
    mode.scoringType = static_cast<int>(data->getScoringType());
    mode.suits = data->getNumberOfSuit();
    if (kind() == Kind::Klondike) {
        mode.dealNumber = screen.model->getDealNumber();
        mode.winnable = screen.provenWinnable;
    }
    if (data->getGameType() == GameData::GameType::Daily) {
        mode.dailyYear = data->getYearSelect();
        mode.dailyMonth = data->getMonthSelect();
        mode.dailyDay = data->getDaySelect();
    }
    // Read before it is removed, since only the file tells which mode the loss belongs to. When
    // load gives nothing, because the file is missing, unreadable or refused, no loss is counted.
    if (std::optional<SavedGame> given = SavedGame::load(kind())) {
        GameStats::recordLoss(modeOf(*given));
    }
    SavedGame::remove(kind());
    // Overwriting the slot is what takes the right to write from an earlier screen of this kind.
    owners()[slot(kind())] = this;
}

void GameKeeper::countPlayed() {
    // takeWin comes here too, so a game won before its first rest still counts as played as well
    // as won.
    if (countedPlayed) return;
    countedPlayed = true;
    GameStats::recordPlayed(modeOf(mode));
}

void GameKeeper::keepAtRest() {
    // Noted even when writeRest then declines to write: after a hint's charge with no move made,
    // tick would otherwise capture the whole table again in each frame at rest.
    keptMoves = screen.moves;
    keptPenalty = screen.penalty;
    lastRest = capture();
    countPlayed();
    writeRest();
}

void GameKeeper::writeRest() const {
    // A game without a move (only a hint's charge so far) has nothing to come back to, and
    // the file's reader would refuse it.
    if (owns() && lastRest && lastRest->moves > 0) lastRest->write();
}

void GameKeeper::keepNow() {
    if (!started || screen.isOnline() || screen.won || !owns()) return;
    if (cards() && atRest() && screen.moves > 0) {
        keepAtRest();
        return;
    }
    if (!lastRest) return;
    // Reached while cards move or before the first move. If the table rested after move 12 at 300
    // s and the player leaves at 304 s during the next move, the file gets the table of move 12
    // with a clock of 304 s.
    lastRest->timePlay = screen.timePlay.seconds();
    writeRest();
}

void GameKeeper::takeWin() {
    winTaken = true;
    countPlayed();
    GameStats::recordWin(modeOf(mode), screen.timePlay.seconds(), screen.moves, screen.score);
    // A screen that no longer owns the slot still counts its win but leaves the file, which by
    // then belongs to a newer game.
    if (owns()) SavedGame::remove(kind());
}
