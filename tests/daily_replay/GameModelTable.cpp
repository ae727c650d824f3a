#include "GameModelTable.h"

#include <chrono>
#include <utility>

#include "cards/TrumpModel.h"
#include "settings/GameData.h"

namespace {

using Model = SolitaireKlondikeViewModel;

constexpr int kAce = 1;
constexpr int kKing = 13;
// Any leap year: its dates reach every file number from 1 January (-90) to 31 December (275).
constexpr int kLeapYear = 2024;

bool isColumn(int pile) {
    return pile >= 0 && pile < Model::kColumnCount;
}

bool isFoundation(int pile) {
    return pile >= Model::kFirstFoundation &&
           pile < Model::kFirstFoundation + Model::kFoundationCount;
}

std::string pileName(int pile) {
    return "pile " + std::to_string(pile);
}

}  // namespace

void GameModelTable::selectDailyDeal(int number, int drawCount) {
    using namespace std::chrono;
    // Day of the year number + 91, counted by the standard calendar rather than the game's.
    const sys_days newYear{year{kLeapYear} / January / 1};
    const year_month_day date{newYear + days{number + 90}};
    GameData* data = GameData::getInstance();
    data->setGameType(GameData::GameType::Daily);
    data->setYearSelect(static_cast<int>(date.year()));
    data->setMonthSelect(static_cast<int>(static_cast<unsigned>(date.month())));
    data->setDaySelect(static_cast<int>(static_cast<unsigned>(date.day())));
    data->setDropCount(drawCount);
}

GameModelTable::GameModelTable(int number, int drawCount) {
    selectDailyDeal(number, drawCount);
    const int selected = TrumpModel::dailyFileNumber();
    model = Model::create();
    dealt = selected == number && model->isDealValid();
    if (selected != number) {
        reason = "the selected date reads file " + std::to_string(selected) + ", not " +
                 std::to_string(number);
    } else if (!model->isDealValid()) {
        reason = model->getDealError();
    }
    // The screen turns the seven tops up once the deal has landed.
    turnUpColumnTops();
}

std::string GameModelTable::nameOf(const Trump* card) {
    static const char* const kValues[] = {"",  "A", "2", "3",  "4", "5", "6",
                                          "7", "8", "9", "10", "J", "Q", "K"};
    const TrumpData* data = card->getData();
    return std::string(kValues[data->getValue()]) + " of suit " + std::to_string(data->getSuit());
}

bool GameModelTable::refuse(std::string why) {
    reason = std::move(why);
    return false;
}

// A tap on the stock: in draw three the visible waste goes under cover first, then up to the
// draw count of cards come off the stock's top, face up.
bool GameModelTable::draw() {
    engine::RefVector<Trump>& stock = model->getCloseStockCards();
    if (stock.empty()) return refuse("draw on an empty stock (a tap there turns the waste over)");
    if (model->getDropCount() > 1) hideOpenStock();
    for (int k = 0; k < model->getDropCount() && !stock.empty(); ++k) {
        engine::RefPtr<Trump> card(stock.back());
        model->moveCardModel(card.get(), Model::kWaste);
        card->getData()->setReverse(false);
        card->refresh();
    }
    return settled();
}

// A tap on the empty stock: the waste goes under cover, then the covered cards go back one
// by one from the last drawn, face down, so that the stock is in its first order again.
bool GameModelTable::recycle() {
    const size_t left = model->getCloseStockCards().size();
    if (left != 0) {
        return refuse("recycle with " + std::to_string(left) +
                      " cards in the stock (a tap there draws)");
    }
    hideOpenStock();
    engine::RefVector<Trump>& covered = model->getFieldRow(Model::kCoveredWaste);
    while (!covered.empty()) {
        engine::RefPtr<Trump> card(covered.back());
        model->moveCardModel(card.get(), Model::kStock);
        card->getData()->setReverse(true);
        card->refresh();
    }
    return settled();
}

// Bottom card first, so that the cards under cover keep the order in which they were drawn.
void GameModelTable::hideOpenStock() {
    engine::RefVector<Trump>& waste = model->getFieldRow(Model::kWaste);
    while (!waste.empty()) {
        engine::RefPtr<Trump> card(waste.front());
        model->moveCardModel(card.get(), Model::kCoveredWaste);
    }
}

bool GameModelTable::move(int from, int to, int count) {
    if (!isColumn(from) && !isFoundation(from) && from != Model::kWaste) {
        return refuse("no card is picked up from " + pileName(from));
    }
    if (!isColumn(to) && !isFoundation(to)) return refuse("no card is dropped on " + pileName(to));
    if (from == to) return refuse("a move from a pile onto itself");
    if (!canPickUp(from, count)) return false;

    engine::RefVector<Trump>& source = model->getFieldRow(from);
    engine::RefVector<Trump> group;
    for (size_t i = source.size() - static_cast<size_t>(count); i < source.size(); ++i) {
        group.pushBack(source.at(i));
    }
    Trump* head = group.front();
    if (isColumn(to)) {
        if (!fitsColumn(to, head)) return false;
    } else {
        if (isFoundation(from)) {
            return refuse("a foundation card goes back only to a column, not to " + pileName(to));
        }
        if (count != 1) return refuse("only one card at a time goes to a foundation");
        if (!fitsFoundation(to, head)) return false;
    }
    carry(group, to);
    return settled();
}

// What a finger picks up: in a column, a face-up card with everything on it; on a foundation
// or the waste, the top card alone.
bool GameModelTable::canPickUp(int from, int count) {
    const engine::RefVector<Trump>& source = model->getFieldRow(from);
    if (count < 1 || static_cast<size_t>(count) > source.size()) {
        return refuse(pileName(from) + " holds " + std::to_string(source.size()) + " cards, not " +
                      std::to_string(count));
    }
    if (!isColumn(from) && count != 1) {
        return refuse("only the top card of " + pileName(from) + " can be picked up");
    }
    for (size_t i = source.size() - static_cast<size_t>(count); i < source.size(); ++i) {
        if (source.at(i)->getData()->isReverse()) {
            return refuse("the " + nameOf(source.at(i)) + " on " + pileName(from) +
                          " is face down");
        }
    }
    return true;
}

// A group goes on a column's top card by the tableau rule; an empty column takes a king.
bool GameModelTable::fitsColumn(int column, const Trump* head) {
    const Trump* top = model->getFieldRowBack(column);
    if (!top) {
        if (head->getData()->getValue() == kKing) return true;
        return refuse("only a king goes to the empty " + pileName(column) + ", not the " +
                      nameOf(head));
    }
    if (Model::isKlondikeSequence(top, head)) return true;
    return refuse("the " + nameOf(head) + " does not go on the " + nameOf(top) + " of " +
                  pileName(column));
}

// Whichever foundation a card is dropped on, the screen puts it on its own suit's; a line
// naming another foundation does not say what the game does.
bool GameModelTable::fitsFoundation(int foundation, const Trump* card) {
    const int own = Model::kFirstFoundation + card->getData()->getSuit();
    if (foundation != own) {
        return refuse("the " + nameOf(card) + " goes to " + pileName(own) + ", not " +
                      pileName(foundation));
    }
    const Trump* top = model->getFieldRowBack(foundation);
    if (!top) {
        if (card->getData()->getValue() == kAce) return true;
        return refuse("the empty " + pileName(foundation) + " takes an ace, not the " +
                      nameOf(card));
    }
    if (Model::isKlondikeDrop(top, card)) return true;
    return refuse("the " + nameOf(card) + " does not follow the " + nameOf(top) + " on " +
                  pileName(foundation));
}

// As the screen moves a group: card by card, bottom card first; each arrival turns up a
// face-down card left on top of a column.
void GameModelTable::carry(const engine::RefVector<Trump>& group, int pile) {
    for (Trump* card : group) model->moveCardModel(card, pile);
    turnUpColumnTops();
}

void GameModelTable::turnUpColumnTops() {
    for (int column = 0; column < Model::kColumnCount; ++column) {
        Trump* top = model->getFieldRowBack(column);
        if (!top || !top->getData()->isReverse()) continue;
        top->getData()->setReverse(false);
        top->refresh();
    }
}

// Every action leaves the records and the pile lists in agreement; a disagreement is the
// model's fault, and the line stops there.
bool GameModelTable::settled() {
    std::string misplaced = misplacedCard();
    if (misplaced.empty()) return true;
    return refuse("the table model lost track of a card: " + misplaced);
}

std::string GameModelTable::misplacedCard() const {
    for (int pile = 0; pile < Model::kPileCount; ++pile) {
        const engine::RefVector<Trump>& row = model->getFieldRow(pile);
        for (size_t place = 0; place < row.size(); ++place) {
            const TrumpData* data = row.at(place)->getData();
            if (data->getFieldX() == pile && data->getFieldY() == static_cast<int>(place)) {
                continue;
            }
            return "the " + nameOf(row.at(place)) + " lies at place " + std::to_string(place) +
                   " of " + pileName(pile) + " but its record says place " +
                   std::to_string(data->getFieldY()) + " of pile " +
                   std::to_string(data->getFieldX());
        }
    }
    return {};
}

int GameModelTable::foundationCards() const {
    return static_cast<int>(model->getDropCards().size());
}
