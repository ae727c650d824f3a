/*
 * Builds a small scene by hand, runs one headless frame and checks how the JSON dump keys its text
 * labels: by bare name on the screen itself, by a path of names under a dialog. The director and
 * the store folder are shared by the whole process, so the test sets the folder first and resets
 * the director at both ends.
 */
#include "app/StateDump.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace {

engine::RefPtr<engine::ui::Text> label(const std::string& name, const std::string& text) {
    auto t = engine::ui::Text::create();
    t->setName(name);
    t->setString(text);
    return t;
}

TEST(StateDump, LabelsSharingANameAreKeyedByTheirDialogOrPath) {
    testing_support::TempDir store;
    engine::UserDefault::setStoreDirectory(store.path());
    auto* director = engine::Director::getInstance();
    director->reset();
    auto scene = engine::Scene::create();
    auto screen = engine::Layer::create();
    screen->setName("Klondike");
    scene->addChild(screen);
    screen->addChild(label("Text_Score", "120"));
    screen->addChild(label("Text_Time", "2:05"));
    auto win = engine::Layer::create();
    win->setName("winlayer");
    screen->addChild(win, 9999);
    win->addChild(label("Text_Score", "48120"));
    for (const char* cell : {"CheckBox_Day_1", "CheckBox_Day_2"}) {
        auto box = engine::Node::create();
        box->setName(cell);
        win->addChild(box);
        // "CheckBox_Day_" is 13 characters long, so `cell + 13` is the digit at the end, "1" or
        // "2".
        box->addChild(label("Text_Day", cell + 13));
    }
    auto hidden = label("Text_Hidden", "x");
    hidden->setVisible(false);
    screen->addChild(hidden);
    director->runWithScene(scene);
    engine::HeadlessRunner().frames(1);

    rapidjson::Document doc;
    doc.Parse(StateDump::json().c_str());
    ASSERT_FALSE(doc.HasParseError());
    const auto& labels = doc["labels"];
    EXPECT_STREQ(labels["Text_Score"].GetString(), "120");
    EXPECT_STREQ(labels["Text_Time"].GetString(), "2:05");
    EXPECT_STREQ(labels["winlayer/Text_Score"].GetString(), "48120");
    EXPECT_STREQ(labels["winlayer/CheckBox_Day_1/Text_Day"].GetString(), "1");
    EXPECT_STREQ(labels["winlayer/CheckBox_Day_2/Text_Day"].GetString(), "2");
    EXPECT_FALSE(labels.HasMember("Text_Hidden"));
    // Five is the two labels on the screen plus the three under winlayer; the count also shows
    // that the hidden one was not put in under some other key.
    EXPECT_EQ(labels.MemberCount(), 5u);
    EXPECT_EQ(doc["dialogs"].Size(), 1u);
    director->reset();
}

}  // namespace
