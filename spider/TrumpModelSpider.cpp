#include "spider/TrumpModelSpider.h"

#include <utility>

#include "cards/GameRandom.h"
#include "settings/GameData.h"

namespace {

// srand48 puts its seed in the high 32 bits of the state, above these 16.
constexpr std::uint64_t kSeedLowBits = 0x330E;
// lrand48 gives the high 31 of the 48 bits of state.
constexpr int kDroppedBits = 17;

}  // namespace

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

long TrumpModelSpider::nextMatchNumber() {
    return static_cast<long>(matchGenerator() >> kDroppedBits);
}

int TrumpModelSpider::getRandom(int m) {
    int lo = m - kWindow;
    int width = kWindow;
    if (lo < 0) {
        lo = 0;
        width = m;
    }
    if (width < 1) return 0;
    return lo + static_cast<int>(nextMatchNumber() % width);
}

engine::RefVector<TrumpData> TrumpModelSpider::dealFull() {
    GameData* data = GameData::getInstance();
    const bool match = data->getGameType() == GameData::GameType::Online;
    if (match) data->setNumberOfSuit(1);
    engine::RefVector<TrumpData> deck = orderedDeck(data->getNumberOfSuit());
    if (match) return matchDeal(std::move(deck), data->getMap());
    return shuffled(std::move(deck));
}

engine::RefVector<TrumpData> TrumpModelSpider::shuffled(engine::RefVector<TrumpData> deck) {
    for (int i = static_cast<int>(deck.size()) - 1; i > 0; --i) {
        deck.swap(static_cast<std::size_t>(i), static_cast<std::size_t>(GameRandom::below(i + 1)));
    }
    return deck;
}

engine::RefVector<TrumpData> TrumpModelSpider::matchDeal(engine::RefVector<TrumpData> deck,
                                                         int matchNumber) {
    // As srand48 seeds: only the low 32 bits of the seed count.
    matchGenerator.seed(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(matchNumber)) << 16) | kSeedLowBits);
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
