#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "daily/Calendar.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/jni/HostMethods.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "host/AppActivityStandIn.h"
#include "settings/GameData.h"
#include "settings/SoundGame.h"
#include "support/TempDir.h"

namespace dailytest {

inline std::string sourcePath(const std::string& relative) {
    return std::string(SOLITAIRE_SOURCE_DIR) + "/" + relative;
}

// Day of the year by the standard library's calendar, as an oracle independent of the game.
inline int dayOfYear(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / month / day};
    const sys_days newYear{std::chrono::year{year} / January / 1};
    return static_cast<int>((date - newYear).count()) + 1;
}

inline int dealNumber(int year, int month, int day) {
    return dayOfYear(year, month, day) - 91;
}

inline std::string dealFile(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "winablegames/solitaire%d.txt", number);
    return name;
}

// A deal file naming the deck cards in the given order, with CR-LF line ends.
inline std::string dealText(const std::vector<int>& indices) {
    std::string text;
    for (int index : indices) text += std::to_string(index) + "\r\n";
    return text;
}

inline std::vector<int> orderedIndices() {
    std::vector<int> indices;
    for (int i = 0; i < 52; ++i) indices.push_back(i);
    return indices;
}

// A usable deal for every date the calendar can offer, written once per test program, so
// that a date is "Unavailable" only where a test puts a bad file in front of it.
inline const std::string& everyDayDeals() {
    static testing_support::TempDir dir;
    static bool written = false;
    if (!written) {
        written = true;
        for (int n = -90; n <= 275; ++n) dir.write(dealFile(n), dealText(orderedIndices()));
    }
    return dir.path();
}

// A store of its own, a fresh GameData and director, the game's resources on the search path
// behind a folder of the test's own deal files, and an empty running scene.
class DailyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetSettings();
        engine::Director* d = engine::Director::getInstance();
        d->reset();
        d->setDesignResolutionSize(960, 1280, engine::ResolutionPolicy::NoBorder);
        d->setFrameSize(960, 1280);
        AppActivityStandIn::install();
        engine::AudioEngine::reset();
        useSearchPaths({own.path(), everyDayDeals(), sourcePath("res")});
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        scene = nullptr;
        engine::Director::getInstance()->reset();
        GameData::destroyInstance();
        SoundGame::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::HostMethods::reset();
        engine::AudioEngine::reset();
    }

    void resetSettings() {
        GameData::destroyInstance();
        SoundGame::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreDirectory(store.path());
    }
    // The next start of the game: settings rebuilt from what the store file holds.
    GameData* restart() {
        resetSettings();
        return data();
    }
    static void useSearchPaths(const std::vector<std::string>& paths) {
        engine::FileUtils::getInstance()->setSearchPaths(paths);
    }

    static GameData* data() { return GameData::getInstance(); }
    static engine::Director* director() { return engine::Director::getInstance(); }

    // What the network time writes when it learns a date, in its order.
    static void learnDate(int year, int month, int day) {
        GameData* d = data();
        d->setYear(year);
        d->setMonth(month);
        d->setDay(day);
        d->setFirstPlay();
        d->setYearSelect(year);
        d->setMonthSelect(month);
        d->setDaySelect(day);
    }
    static void setFirstPlay(int year, int month) {
        engine::UserDefault::getInstance()->setIntegerForKey("firstplay", year * 12 + month);
    }
    static void markSolved(int year, int month, int day) {
        engine::UserDefault::getInstance()->setBoolForKey(GameData::dayStatusKey(day, month, year),
                                                          true);
    }

    // The calendar as the main menu's Daily button makes it, on the running scene.
    Calendar* openCalendar() {
        engine::RefPtr<Calendar> view = Calendar::create(data()->getMonth(), data()->getYear());
        if (!view) return nullptr;
        view->setFirstDay();
        view->print();
        scene->addChild(view, 9999, Calendar::kName);
        view->selectThisDay();
        runner.frames(1);
        return view.get();
    }

    void tap(engine::Node* node) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(node);
        ASSERT_NE(widget, nullptr);
        const engine::Rect box = widget->getWorldBoundingBox();
        runner.tap({box.getMidX(), box.getMidY()});
        runner.frames(1);
    }
    void click(Calendar* view, const std::string& name) {
        tap(engine::ui::seekWidgetByName(view->getLayoutRoot(), name));
    }
    static std::string text(Calendar* view, const std::string& name) {
        auto* label = engine::ui::seekWidget<engine::ui::Text>(view->getLayoutRoot(), name);
        return label ? label->getString() : "<no " + name + ">";
    }
    static engine::ui::Text* dayLabel(engine::ui::CheckBox* cell) {
        return dynamic_cast<engine::ui::Text*>(cell->getChildByName("Text_Day"));
    }
    static bool showsPass(engine::ui::CheckBox* cell) {
        engine::Node* pass = cell->getChildByName(Calendar::kPassName);
        return pass != nullptr && pass->isVisible();
    }
    // The cell showing day d of the month on view, none when no cell shows it.
    static engine::ui::CheckBox* cellOfDay(Calendar* view, int day) {
        for (int n = 1; n <= Calendar::kCellCount; ++n) {
            engine::ui::CheckBox* cell = view->getCell(n);
            engine::ui::Text* label = cell ? dayLabel(cell) : nullptr;
            if (label && label->isVisible() && label->getString() == std::to_string(day))
                return cell;
        }
        return nullptr;
    }

    testing_support::TempDir store;
    // Deal files of this test, found before every other.
    testing_support::TempDir own;
    engine::HeadlessRunner runner;
    engine::RefPtr<engine::Scene> scene;
};

}  // namespace dailytest
