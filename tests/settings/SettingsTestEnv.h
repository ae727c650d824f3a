#pragma once

#include <gtest/gtest.h>

#include "engine/storage/UserDefault.h"
#include "settings/GameData.h"
#include "support/TempDir.h"

// A store folder of its own for each test, and a fresh GameData built from it.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreDirectory(dir.path());
    }
    void TearDown() override {
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
    }
    GameData* data() { return GameData::getInstance(); }
    // What the next start of the game sees: only what was flushed to the file.
    GameData* restart() {
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        return GameData::getInstance();
    }
    engine::UserDefault* storeOnDisk() {
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        return engine::UserDefault::getInstance();
    }
    testing_support::TempDir dir;
};
