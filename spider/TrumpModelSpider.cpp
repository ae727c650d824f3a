#include "spider/TrumpModelSpider.h"

#include <cstdlib>

#include "cards/GameRandom.h"
#include "settings/GameData.h"

int TrumpModelSpider::runSuit(int run, int numberOfSuits) {
    switch (numberOfSuits) {
        case 1:
            return 3;
        case 2:
            return 2 + run % 2;
        default:
            return run % 4;
    }
}

engine::RefVector<TrumpData> TrumpModelSpider::orderedDeck(int numberOfSuits) {
    engine::RefVector<TrumpData> deck;
    for (int run = 0; run < kRuns; ++run) {
        const int suit = runSuit(run, numberOfSuits);
        for (int value = 1; value <= kRunLength; ++value) {
            deck.pushBack(TrumpData::create(suit, value, true));
        }
    }
    return deck;
}

int TrumpModelSpider::getRandom(int m) {
    int lo = m - kWindow;
    int width = kWindow;
    if (lo < 0) {
        lo = 0;
        width = m;
    }
    if (width < 1) return 0;
    return lo + static_cast<int>(GameRandom::next() % width);
}

engine::RefVector<TrumpData> TrumpModelSpider::dealFull() {
    GameData* data = GameData::getInstance();
    const bool match = data->getGameType() == GameData::GameType::Online;
    if (match) data->setNumberOfSuit(1);
    engine::RefVector<TrumpData> deck = orderedDeck(data->getNumberOfSuit());
    if (match) {
        srand48(data->getMap());
    } else {
        GameRandom::seed();
    }
    engine::RefVector<TrumpData> deal;
    // The draw ends one short of what is left, so the deck's last card is never drawn: it
    // is the one left over, and ends the deal.
    while (deck.size() > 1) {
        const int i = getRandom(static_cast<int>(deck.size()) - 1);
        deal.pushBack(deck.at(i));
        deck.erase(i);
    }
    deal.pushBack(deck.front());
    return deal;
}
