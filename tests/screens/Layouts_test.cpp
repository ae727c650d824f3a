/*
 * Loads layout files by name and checks that the widgets listed for them exist under the expected
 * parent and with the expected class. Small helpers build the expectations: skinWidgets feeds
 * klondikeSettings, both feed layoutCases, and the first test walks that table. The second test
 * loads the two help layouts and checks where the last list item lies after a jump to the bottom.
 * Both tests work on freshly created node trees and build no dialog or scene.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "screens/ScreenTest.h"
#include "support/LogCapture.h"

using engine::Node;

namespace {

enum class Kind { Node, Button, CheckBox, ListView };

// One expected widget. A non-empty parent is itself looked up among the root's direct children, so
// the table can describe at most one level of nesting.
struct Bound {
    std::string parent;  // "" for the root
    std::string name;
    Kind kind;
};

struct LayoutCase {
    const char* file;
    std::vector<Bound> widgets;
};

// Counts from 1, so "CheckBox_Bg%d" with count 6 gives CheckBox_Bg1 to CheckBox_Bg6, and a count
// of 0 gives an empty list. The format must hold exactly one int conversion, and a name over 63
// characters would be cut short.
std::vector<Bound> numbered(const std::string& parent, const char* format, int count, Kind kind) {
    std::vector<Bound> out;
    for (int n = 1; n <= count; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, format, n);
        out.push_back({parent, name, kind});
    }
    return out;
}

std::vector<Bound> skinWidgets() {
    std::vector<Bound> out = {{"", "Button_Cancel", Kind::Button},
                              {"", "Button_Sound", Kind::Button},
                              {"", "ListView_CardBack", Kind::ListView},
                              {"", "ListView_Bg", Kind::ListView}};
    // The card faces hang from the root, but the backs and backgrounds are looked up inside their
    // list views. With the four entries above this makes 4 + 2 + 3 + 6 = 15.
    for (const auto& group :
         {numbered("", "CheckBox_CardFace%d", 2, Kind::CheckBox),
          numbered("ListView_CardBack", "CheckBox_CardBack_%d", 3, Kind::CheckBox),
          numbered("ListView_Bg", "CheckBox_Bg%d", 6, Kind::CheckBox)})
        out.insert(out.end(), group.begin(), group.end());
    return out;
}

std::vector<Bound> klondikeSettings() {
    std::vector<Bound> out = skinWidgets();
    for (const char* name : {"CheckBox_1Draw", "CheckBox_3Draw", "CheckBox_None",
                             "CheckBox_Standard", "CheckBox_Vegas"})
        out.push_back({"", name, Kind::CheckBox});
    return out;
}

std::vector<LayoutCase> layoutCases() {
    const std::vector<Bound> menu = {{"", "Button_Cancel", Kind::Button},
                                     {"", "Button_Replay", Kind::Button},
                                     {"", "Button_NewGame", Kind::Button},
                                     {"", "Button_MainMenu", Kind::Button},
                                     {"", "Button_Redo", Kind::Button}};
    // An empty widget list, as for WaitLayer.csb, still gets its file loaded and its log checked.
    return {
        {"MainMenuScene.csb",
         {{"", "title", Kind::Node},
          {"", "Button_Solitaire", Kind::Button},
          {"", "Button_Spider", Kind::Button},
          {"", "Button_Daily", Kind::Button},
          {"", "Button_Online", Kind::Button},
          {"", "Button_Rank", Kind::Button}}},
        {"WaitLayer.csb", {}},
        {"MenuLayer.csb", menu},
        {"MenuLayerSpider.csb", menu},
        {"dialogQuit.csb",
         {{"", "Button_Quit", Kind::Button}, {"", "Button_Cancel", Kind::Button}}},
        {"HelpLayer.csb", {{"", "Button_Cancel", Kind::Button}}},
        {"HelpLayerSpider.csb", {{"", "Button_Cancel", Kind::Button}}},
        {"SettingLayer.csb", klondikeSettings()},
        {"SettingLayerSpider.csb", skinWidgets()},
    };
}

// A dynamic_cast of a null pointer gives null, so a missing widget and one of the wrong class both
// come out as false and callers need no null check.
bool isKind(Node* node, Kind kind) {
    switch (kind) {
        case Kind::Node:
            return node != nullptr;
        case Kind::Button:
            return dynamic_cast<engine::ui::Button*>(node) != nullptr;
        case Kind::CheckBox:
            return dynamic_cast<engine::ui::CheckBox*>(node) != nullptr;
        case Kind::ListView:
            return dynamic_cast<engine::ui::ListView*>(node) != nullptr;
    }
    return false;
}

class LayoutTest : public ScreenTest {};

}  // namespace

// The dialogs look their widgets up among direct children only, so a widget nested one
// level too deep would silently lose its handler.
TEST_F(LayoutTest, EveryBoundWidgetIsADirectChildOfItsKindAndTheFilesLoadCleanly) {
    for (const LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.file);
        // Must exist before the load below, or messages written while loading would be missed. A
        // new one for each case keeps the files' messages apart.
        testing_support::LogCapture log;
        auto root = engine::ui::LayoutLoader::createNode(c.file);
        ASSERT_NE(root, nullptr);
        // Any logged text that mentions the file's name counts as a complaint about it.
        EXPECT_EQ(log.text().find(c.file), std::string::npos) << log.text();
        for (const Bound& w : c.widgets) {
            Node* parent = w.parent.empty() ? root.get() : root->getChildByName(w.parent);
            // Stops the test here, because the next line calls through this pointer.
            ASSERT_NE(parent, nullptr) << w.parent;
            EXPECT_TRUE(isKind(parent->getChildByName(w.name), w.kind)) << w.name;
        }
    }
}

TEST_F(LayoutTest, TheHelpPagesScrollToTheirLastParagraphs) {
    for (const char* file : {"HelpLayer.csb", "HelpLayerSpider.csb"}) {
        SCOPED_TRACE(file);
        auto root = engine::ui::LayoutLoader::createNode(file);
        auto* list = engine::ui::seekWidget<engine::ui::ListView>(root, "ListView_Help");
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isClippingEnabled());
        list->jumpToBottom();
        std::vector<Node*> items = list->getItems();
        ASSERT_FALSE(items.empty());
        const engine::Rect last = items.back()->getBoundingBox();
        // The half unit on either side allows for rounding in the layout arithmetic.
        EXPECT_GE(last.getMinY(), -0.5f);
        EXPECT_LE(last.getMaxY(), list->getContentSize().height + 0.5f);
    }
}
