#include "cards/GameRandom.h"

#include <cstdlib>
#include <ctime>

bool GameRandom::overridden = false;
bool GameRandom::overridePending = false;
long GameRandom::overrideSeed = 0;

void GameRandom::seed() {
    if (!overridden) {
        srand48(static_cast<long>(std::time(nullptr)));
        return;
    }
    if (overridePending) {
        srand48(overrideSeed);
        overridePending = false;
    }
}

void GameRandom::setSeedOverride(long seedValue) {
    overridden = true;
    overrideSeed = seedValue;
    overridePending = true;
    srand48(seedValue);
}

void GameRandom::clearSeedOverride() {
    overridden = false;
    overridePending = false;
}

bool GameRandom::hasSeedOverride() {
    return overridden;
}

long GameRandom::next() {
    return lrand48();
}
