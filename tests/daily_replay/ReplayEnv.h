#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "settings/GameData.h"
#include "support/TempDir.h"

namespace replaytest {

inline std::string sourcePath(const std::string& relative) {
    return std::string(SOLITAIRE_SOURCE_DIR) + "/" + relative;
}

// The game's own resources, a store of this program's own and fresh settings, whatever an
// earlier test of the program left behind.
class ReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static testing_support::TempDir store;
        engine::Director::getInstance()->reset();
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreDirectory(store.path());
        engine::FileUtils::getInstance()->setSearchPaths({sourcePath("res")});
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }
};

}  // namespace replaytest
