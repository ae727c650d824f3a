#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cards/GameRandom.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "settings/GameData.h"
#include "support/TempDir.h"

// What the card, sprite and table tests share: a store of their own, the fixture folders on
// the search path, a fresh director and the settings a new run starts with.
namespace cardstest {

inline std::string sourcePath(const std::string& relative) {
    return std::string(SOLITAIRE_SOURCE_DIR) + "/" + relative;
}

// One store per test program, set before the first use of the settings reads it.
inline void useFreshStore() {
    static testing_support::TempDir store;
    static bool done = false;
    if (done) return;
    done = true;
    engine::UserDefault::setStoreDirectory(store.path());
}

inline void useFixtures() {
    engine::FileUtils::getInstance()->setSearchPaths(
        {sourcePath("tests/fixtures/deals"), sourcePath("tests/fixtures/sprites")});
}

class CardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        useFreshStore();
        engine::Director::getInstance()->reset();
        useFixtures();
        GameData* data = GameData::getInstance();
        data->setGameType(GameData::GameType::Normal);
        data->setMap(0);
        data->setDropCount(1);
        GameRandom::seedFromEntropy();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        GameRandom::seedFromEntropy();
    }

    // Advances the virtual clock by whole frames of 1/60 s.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->tick(1.0f / 60);
    }
    // One frame of exactly `seconds`, to land on a boundary.
    static void tick(float seconds) { engine::Director::getInstance()->tick(seconds); }
};

}  // namespace cardstest
