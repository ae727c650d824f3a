// The screens' layout files: each loads cleanly and holds every widget the game looks up,
// of the kind it expects, where it looks for it, and every button and check box can be
// tapped where the driver taps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "settings/GameStats.h"
#include "support/LogCapture.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::LayoutLoader;
using engine::ui::Widget;
using testing_support::LogCapture;

namespace {

// isKind has one case for each of these values. A value added here needs a case there too, or each
// Need that asks for it fails at the last return.
enum class Kind { Node, Button, CheckBox, Text, ImageView, ListView, LoadingBar, Sprite };

// Tells whether n is of kind k, where a derived class counts as its base. A null node is of no
// kind: Kind::Node tests for null itself, and a dynamic_cast of a null pointer gives null, which
// turns into false.
bool isKind(Node* n, Kind k) {
    switch (k) {
        case Kind::Node:
            return n != nullptr;
        case Kind::Button:
            return dynamic_cast<engine::ui::Button*>(n);
        case Kind::CheckBox:
            return dynamic_cast<engine::ui::CheckBox*>(n);
        case Kind::Text:
            return dynamic_cast<engine::ui::Text*>(n);
        case Kind::ImageView:
            return dynamic_cast<engine::ui::ImageView*>(n);
        case Kind::ListView:
            return dynamic_cast<engine::ui::ListView*>(n);
        case Kind::LoadingBar:
            return dynamic_cast<engine::ui::LoadingBar*>(n);
        case Kind::Sprite:
            return dynamic_cast<engine::Sprite*>(n);
    }
    // Reached only with a value outside the switch; a kind nobody handles counts as a mismatch, so
    // a test fails instead of passing unnoticed.
    return false;
}

// A path of names from the root, each a direct child of the one before: "bottom/Button_Hint".
struct Need {
    // The root's own name is not part of the path, and there is no leading slash: follow() starts
    // looking among the root's children.
    std::string path;
    Kind kind;
};

// One row of the table that layoutFiles() builds. The file name goes to LayoutLoader::createNode
// as it stands and is also compared with the names found in the res folder, so it has no folder
// part.
struct LayoutFile {
    std::string file;
    bool dialog;  // covers the screen with a touch-keeping dim
    // The order matters to the tap test, which goes through the list from first to last and leaves
    // what it has made visible on show.
    std::vector<Need> needs;
};

// The prefix is put in front of each name unchanged, so one that names a parent must end with a
// slash: "bottom/" and "Button_Hint" give "bottom/Button_Hint". An empty prefix means direct
// children of the root.
std::vector<Need> buttons(const std::string& prefix, std::initializer_list<const char*> names) {
    std::vector<Need> out;
    for (const char* n : names) out.push_back({prefix + n, Kind::Button});
    return out;
}

// The two lists must be different objects, since a vector can't take in a range of its own
// elements through insert.
void append(std::vector<Need>& to, const std::vector<Need>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Comes to 23 entries: nine parts of the screen, six buttons of the bar and four widgets for each
// of the two players. Only the six buttons are tapped, as the tap test passes over other kinds.
std::vector<Need> playScene() {
    std::vector<Need> n = {
        {"bg", Kind::ImageView},      {"bottom", Kind::Node},       {"Text_Time", Kind::Text},
        {"Text_Score", Kind::Text},   {"Text_Moves", Kind::Text},   {"icTime", Kind::ImageView},
        {"icScore", Kind::ImageView}, {"icMoves", Kind::ImageView}, {"UIonline", Kind::Node}};
    append(n, buttons("bottom/", {"Button_Show", "Button_Hint", "Button_Undo", "Button_Setting",
                                  "Button_Menu", "Button_Help"}));
    // Both players' panels must hold the same four names, told apart by their parent alone:
    // "UIonline/Me/flag" and "UIonline/Opponent/flag". A lookup by bare name could not tell which
    // player it had found.
    for (const char* side : {"UIonline/Me/", "UIonline/Opponent/"}) {
        n.push_back({std::string(side) + "flag", Kind::Sprite});
        n.push_back({std::string(side) + "Text_Name", Kind::Text});
        n.push_back({std::string(side) + "Text_Progress", Kind::Text});
        n.push_back({std::string(side) + "LoadingBar", Kind::LoadingBar});
    }
    return n;
}

// The Klondike dialog needs 21 widgets and the Spider one 15; the difference is the six rule boxes
// that the flag adds.
std::vector<Need> settings(bool klondike) {
    std::vector<Need> n = buttons("", {"Button_Cancel", "Button_Sound"});
    std::vector<std::string> boxes = {"CheckBox_CardFace1", "CheckBox_CardFace2"};
    if (klondike)
        for (const char* b : {"CheckBox_1Draw", "CheckBox_3Draw", "CheckBox_None",
                              "CheckBox_Standard", "CheckBox_Vegas", "CheckBox_Winnable"})
            boxes.push_back(b);
    // These boxes are items of a list, so their path leads through it. The number follows an
    // underscore here, as in CheckBox_CardBack_1, but not for the backgrounds below, as in
    // CheckBox_Bg1.
    for (int i = 1; i <= 3; ++i)
        boxes.push_back("ListView_CardBack/CheckBox_CardBack_" + std::to_string(i));
    for (int i = 1; i <= 6; ++i) boxes.push_back("ListView_Bg/CheckBox_Bg" + std::to_string(i));
    for (const std::string& b : boxes) n.push_back({b, Kind::CheckBox});
    n.push_back({"ListView_CardBack", Kind::ListView});
    n.push_back({"ListView_Bg", Kind::ListView});
    return n;
}

// The grid has 42 cells, six weeks of seven days, because five weeks are too few for some months:
// one of 31 days that starts in the last column needs 6 + 31 = 37 cells, more than 35.
std::vector<Need> calendar() {
    std::vector<Need> n = {{"Text_MonthYear", Kind::Text},
                           {"Text_Date", Kind::Text},
                           {"Text_Status", Kind::Text},
                           {"Text_Difficulty", Kind::Text}};
    append(n, buttons("", {"Button_Pre", "Button_Next", "Button_Cancel", "Button_Play"}));
    // Cells count from 1, and the day's text must be a child of its own box:
    // "CheckBox_Day_1/Text_Day". All 42 texts share one name, so only the path through the cell
    // picks the right one.
    for (int d = 1; d <= 42; ++d) {
        std::string cell = "CheckBox_Day_" + std::to_string(d);
        n.push_back({cell, Kind::CheckBox});
        n.push_back({cell + "/Text_Day", Kind::Text});
    }
    return n;
}

std::vector<Need> winLayer() {
    std::vector<Need> n = {{"Text_Score", Kind::Text},
                           {"Text_Moves", Kind::Text},
                           {"Text_Time", Kind::Text},
                           {"Text_BestScore", Kind::Text}};
    append(n, buttons("", {"Button_Replay", "Button_NewGame", "Button_MainMenu", "Button_Stats"}));
    return n;
}

std::vector<Need> statsLayer() {
    std::vector<Need> n = buttons("", {"Button_Cancel", "Button_Reset"});
    // These come after Button_Cancel and Button_Reset on purpose. The tap test makes confirmreset
    // visible for them and does not hide it again, so a button beneath it that came later in the
    // list could lose its tap to the question.
    append(n, buttons("confirmreset/", {"Button_ResetYes", "Button_ResetNo"}));
    // The layout's nodes are named by the very strings GameStats::modes() returns. A mode added
    // there therefore fails the load test until StatsLayer.csb has a node of that name with these
    // nine texts.
    for (const std::string& mode : GameStats::modes()) {
        for (const char* label :
             {"Text_Mode", "Text_Played", "Text_Won", "Text_WinRate", "Text_Streak",
              "Text_LongestStreak", "Text_BestTime", "Text_FewestMoves", "Text_BestScore"})
            n.push_back({mode + "/" + label, Kind::Text});
    }
    return n;
}

// Builds the table anew on each call and returns it by value. The tests' range loops keep that
// temporary alive while they run, so a reference to a row is good only inside the loop.
std::vector<LayoutFile> layoutFiles() {
    // Built ahead of the table because buttons() gives entries of kind Button only, and the title
    // here has to be a Sprite. The main menu's title is asked for merely as a Node, which fits any
    // node class.
    std::vector<Need> winOnline = buttons("", {"Button_Replay", "Button_Menu"});
    winOnline.push_back({"title", Kind::Sprite});
    return {
        {"PlayScene.csb", false, playScene()},
        {"MainMenuScene.csb", false,
         [] {
             // A lambda called on the spot lets a list of mixed kinds be put together in the
             // middle of the initializer.
             auto n = buttons("", {"Button_Solitaire", "Button_Spider", "Button_Daily",
                                   "Button_Online", "Button_Rank"});
             n.push_back({"title", Kind::Node});
             return n;
         }()},
        {"WaitLayer.csb", true, {}},
        {"MenuLayer.csb", true,
         buttons("", {"Button_Cancel", "Button_Redo", "Button_Replay", "Button_NewGame",
                      "Button_PlayDeal", "Button_MainMenu"})},
        {"PlayDealLayer.csb", true,
         [] {
             auto n = buttons("", {"Button_0", "Button_1", "Button_2", "Button_3", "Button_4",
                                   "Button_5", "Button_6", "Button_7", "Button_8", "Button_9",
                                   "Button_Delete", "Button_Play", "Button_Cancel"});
             n.push_back({"Text_Number", Kind::Text});
             n.push_back({"Text_Help", Kind::Text});
             return n;
         }()},
        {"MenuLayerSpider.csb", true,
         buttons("", {"Button_Cancel", "Button_Redo", "Button_Replay", "Button_NewGame",
                      "Button_MainMenu"})},
        // Opened over the menu, which it must leave usable (see below).
        {"dialogQuit.csb", false, buttons("", {"Button_Quit", "Button_Cancel"})},
        {"HelpLayer.csb", true, buttons("", {"Button_Cancel"})},
        {"HelpLayerSpider.csb", true, buttons("", {"Button_Cancel"})},
        {"SettingLayer.csb", true, settings(true)},
        {"SettingLayerSpider.csb", true, settings(false)},
        {"SelectSuitLayer.csb", true,
         buttons("", {"Button_Cancel", "Button_1Suit", "Button_2Suit", "Button_4Suit"})},
        {"WinLayer.csb", true, winLayer()},
        {"AutoLayer.csb", true, buttons("", {"Button_Yes", "Button_No"})},
        {"WinLayerOnline.csb", true, winOnline},
        {"CalendarLayer.csb", true, calendar()},
        {"StatsLayer.csb", true, statsLayer()},
    };
}

// Walks the path one name at a time and returns null as soon as a name is not found. For
// "bottom/Button_Hint" the first slash is at 6, so "bottom" is looked up and start becomes 7; the
// second search finds no slash, so the rest, "Button_Hint", is looked up and the loop ends. A null
// root gives null as well. A widget that has moved to another parent is not found, which is
// intended: the place is part of what the tests check.
Node* follow(Node* root, const std::string& path) {
    Node* at = root;
    size_t start = 0;
    while (at) {
        // substr takes a length and not an end, hence slash - start below; npos as the length
        // takes all that is left.
        size_t slash = path.find('/', start);
        at = at->getChildByName(
            path.substr(start, slash == std::string::npos ? slash : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

// UiTest brings the scene, the tap() helper and the runner that the tests below use; the class
// adds nothing but the suite's name.
class LayoutFilesTest : public uitest::UiTest {};

}  // namespace

TEST_F(LayoutFilesTest, EveryLayoutLoadsCleanlyWithTheWidgetsTheGameNeeds) {
    for (const LayoutFile& f : layoutFiles()) {
        SCOPED_TRACE(f.file);
        // Declared before the load so that it is in place when the loader reports, and made anew
        // for each file so that one file's warnings don't count against the next.
        LogCapture log;  // also catches an image that is not there
        RefPtr<Node> root = LayoutLoader::createNode(f.file);
        // ASSERT leaves the whole test, so the files after one that gives no tree are not looked
        // at in that run.
        ASSERT_TRUE(root);
        EXPECT_EQ(log.countAtLeast(engine::Log::Level::Warning), 0u) << log.text();
        for (const Need& need : f.needs) {
            // The two checks are EXPECT, so one run reports all that a file lacks. A missing
            // widget fails both, since isKind is false for null; "of another kind" on its own
            // means that the name is there with the wrong class.
            Node* n = follow(root, need.path);
            EXPECT_TRUE(n) << need.path << " missing";
            EXPECT_TRUE(isKind(n, need.kind)) << need.path << " is of another kind";
        }
    }
}

// Guards the table itself: a .csb file added to res without a row would otherwise be passed over
// by the other tests. The opposite case, a row without a file, fails where the file is loaded.
TEST_F(LayoutFilesTest, EveryLayoutInTheResourcesIsListedHere) {
    std::set<std::string> listed;
    for (const LayoutFile& f : layoutFiles()) listed.insert(f.file);
    // Looks at res itself and not at folders inside it. The iterator gives files in no set order,
    // hence the set, and it throws if the folder does not exist, which fails the test too.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SOLITAIRE_SOURCE_DIR) + "/res"))
        if (entry.path().extension() == ".csb") {
            EXPECT_TRUE(listed.count(entry.path().filename().string())) << entry.path();
        }
}

// Every pressable widget of a layout gets its counting listener before the first tap, so a tap
// that lands on a neighbour shows up under the neighbour's path instead of just going missing.
TEST_F(LayoutFilesTest, EveryButtonAndCheckBoxTakesATapAtTheCentreOfItsBox) {
    for (const LayoutFile& f : layoutFiles()) {
        SCOPED_TRACE(f.file);
        RefPtr<Node> root = LayoutLoader::createNode(f.file);
        ASSERT_TRUE(root);
        // A tap goes through the scene, so the layout has to be part of it first.
        scene->addChild(root);
        std::map<std::string, int> taps;
        std::vector<std::pair<std::string, Widget*>> pressable;
        for (const Need& need : f.needs) {
            if (need.kind != Kind::Button && need.kind != Kind::CheckBox) continue;
            auto* w = dynamic_cast<Widget*>(follow(root, need.path));
            ASSERT_TRUE(w) << need.path;
            // The path is copied into the listener, but taps is held by reference and lives for
            // this pass only, so the layout must be out of the scene before the pass ends.
            w->addClickEventListener([&taps, path = need.path](engine::Ref*) { ++taps[path]; });
            pressable.emplace_back(need.path, w);
        }
        for (const auto& [path, w] : pressable) {
            SCOPED_TRACE(path);
            // World coordinates take in the position and scale of the parents, so the limits below
            // hold for a button inside the bar or a list as well as for a direct child of the
            // root.
            engine::Rect box = w->getWorldBoundingBox();
            EXPECT_GE(box.size.width, 44);  // big enough for a finger
            EXPECT_GE(box.size.height, 44);
            EXPECT_GE(box.getMinX(), 0);
            EXPECT_LE(box.getMaxX(), 960);
            EXPECT_GE(box.getMinY(), 0);
            EXPECT_LE(box.getMaxY(), 1280);
            // A part the game shows on demand (the statistics' reset question) is shown
            // as the game would; it is listed after what it covers.
            for (Node* n = w; n != root; n = n->getParent()) n->setVisible(true);
            // Cleared before each tap so that the whole map can be compared with a single entry. A
            // tap that misses leaves it empty, one that also reaches a second widget adds a key,
            // and one that counts twice gives 2; each of these fails.
            taps.clear();
            tap(w);
            EXPECT_EQ(taps, (std::map<std::string, int>{{path, 1}}));
        }
        // Takes this layout off the scene so that it can't catch the taps meant for the next one;
        // root still holds the tree until the pass ends.
        root->removeFromParent();
    }
}

// Puts a button as large as the screen where the table would be and the dialog above it. Taps must
// not get through while the dialog shows, and must get through once it is hidden.
TEST_F(LayoutFilesTest, DialogsKeepTouchesFromTheTableBeneath) {
    for (const LayoutFile& f : layoutFiles()) {
        if (!f.dialog) continue;
        SCOPED_TRACE(f.file);
        int table = 0;
        RefPtr<engine::ui::Button> under = engine::ui::Button::create();
        under->setContentSize(engine::Size(960, 1280));
        // Centred here, the button spans x 0 to 960 and y 0 to 1280, so it lies under all the
        // points tapped below.
        under->setPosition(480, 640);
        under->addClickEventListener([&](engine::Ref*) { ++table; });
        scene->addChild(under);
        RefPtr<Node> root = LayoutLoader::createNode(f.file);
        ASSERT_TRUE(root);
        scene->addChild(root, 9999);
        // Two opposite corners, 5 units in from the edges, show that the cover reaches right
        // across the screen; the third point is the middle, where a tap may well land on the
        // dialog's own parts. Only the table's count matters, not what the dialog does with the
        // tap.
        for (engine::Vec2 p : {engine::Vec2(5, 5), engine::Vec2(955, 1275), engine::Vec2(480, 640)})
            tap(p);
        EXPECT_EQ(table, 0);
        // This half also proves the first one: the button does answer at (5, 5), so the zero above
        // came from the dialog and not from a button that can't be tapped.
        root->setVisible(false);  // a closed dialog is only hidden
        tap(engine::Vec2(5, 5));
        EXPECT_EQ(table, 1);
        // Both go, because the next pass brings its own button and its own counter, and the
        // listener refers to the counter of this pass.
        root->removeFromParent();
        under->removeFromParent();
    }
}

TEST_F(LayoutFilesTest, ThePlayScreenBarAndCountersSitWhereTheScreenExpects) {
    RefPtr<Node> root = LayoutLoader::createNode("PlayScene.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getChildByName("bottom")->getPosition(), engine::Vec2(480, 50));
    for (const char* name :
         {"Text_Time", "Text_Score", "Text_Moves", "icTime", "icScore", "icMoves"}) {
        SCOPED_TRACE(name);
        // Cards centred at y 1010 and 140 high reach up to 1010 + 70 = 1080, which is the lower
        // limit here; 1280 is the top edge of the screen.
        Node* n = root->getChildByName(name);
        // Above the top row of cards (y 1010, 140 high) and on the screen.
        EXPECT_GT(n->getBoundingBox().getMinY(), 1080);
        EXPECT_LT(n->getBoundingBox().getMaxY(), 1280);
    }
    // The show button stays on screen when the bar slides down by 100.
    auto* show = engine::ui::seekWidget<Widget>(root, "Button_Show");
    scene->addChild(root);
    // The bar rests at y 50, so sliding down by 100 puts it at -50. Its children move with it, so
    // the button's lower edge must have been above 100 at rest to stay above 0 now.
    root->getChildByName("bottom")->setPositionY(-50);
    EXPECT_GT(show->getWorldBoundingBox().getMinY(), 0);
}

TEST_F(LayoutFilesTest, TheMainMenuButtonsRestAtTheCentreWithTheirLabels) {
    RefPtr<Node> root = LayoutLoader::createNode("MainMenuScene.csb");
    ASSERT_TRUE(root);
    const std::pair<const char*, const char*> labels[] = {{"Button_Solitaire", "Solitaire"},
                                                          {"Button_Spider", "Spider"},
                                                          {"Button_Daily", "Daily Challenge"},
                                                          {"Button_Online", "Online"},
                                                          {"Button_Rank", "Rank"}};
    // Starts at the top edge of the screen, so the first button has a limit to stay below as well;
    // after that each button is measured against the one before it.
    float lastY = 1280;
    for (const auto& [name, label] : labels) {
        SCOPED_TRACE(name);
        auto* b = dynamic_cast<engine::ui::Button*>(root->getChildByName(name));
        ASSERT_TRUE(b);
        // Half of the screen's width of 960.
        EXPECT_FLOAT_EQ(b->getPositionX(), 480);
        EXPECT_EQ(b->getTitleText(), label);
        EXPECT_LT(b->getPositionY(), lastY);  // top to bottom in this order
        lastY = b->getPositionY();
    }
    EXPECT_GT(root->getChildByName("title")->getPositionY(), lastY);
}

TEST_F(LayoutFilesTest, TheCalendarGridRunsRowByRowMondayFirst) {
    RefPtr<Node> root = LayoutLoader::createNode("CalendarLayer.csb");
    ASSERT_TRUE(root);
    // Looks a cell up among the root's children and gives its position relative to the root; d has
    // to be from 1 to 42.
    auto at = [&](int d) {
        return root->getChildByName("CheckBox_Day_" + std::to_string(d))->getPosition();
    };
    for (int d = 1; d <= 42; ++d) {
        SCOPED_TRACE(d);
        // Days count from 1, hence the - 1. Day 10 gives row 1 and column 2, so it must share its
        // x with day 3 and its y with day 8; day 42 gives row 5 and column 6.
        int row = (d - 1) / 7, column = (d - 1) % 7;
        EXPECT_FLOAT_EQ(at(d).x, at(1 + column).x);
        EXPECT_FLOAT_EQ(at(d).y, at(1 + 7 * row).y);
        // Column 0 has no left neighbour: d - 1 would be the end of the row above, or day 0, which
        // has no cell. The row check is guarded likewise, since d - 7 is below 1 in the first row.
        // A lower row has a smaller y, as y grows upwards.
        if (column > 0) {
            EXPECT_GT(at(d).x, at(d - 1).x);
        }
        if (row > 0) {
            EXPECT_LT(at(d).y, at(d - 7).y);
        }
    }
    // The header row: a weekday letter above each column, Monday first.
    const char* letters = "MTWTFSS";
    // The letters count from 0 but the names from 1: c = 0 is Text_Weekday1, "M", above day 1. T
    // and S each occur twice, so the x check is what ties a letter to its column.
    for (int c = 0; c < 7; ++c) {
        auto* t =
            engine::ui::seekWidget<engine::ui::Text>(root, "Text_Weekday" + std::to_string(c + 1));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->getString(), std::string(1, letters[c]));
        EXPECT_FLOAT_EQ(t->getPositionX(), at(1 + c).x);
        EXPECT_GT(t->getPositionY(), at(1).y);
    }
}

TEST_F(LayoutFilesTest, TheHelpTextsAreLongerThanTheirPagesAndScroll) {
    struct Page {
        const char* file;
        // Phrases looked for as they are written, upper and lower case included. Rewording a help
        // text may therefore mean changing them here.
        std::vector<const char*> topics;
    };
    for (const Page& page : {
             Page{"HelpLayer.csb",
                  {"Draw three", "Standard", "Vegas", "-52", "60000", "Undo", "Hint",
                   "finish itself"}},
             Page{"HelpLayerSpider.csb",
                  {"Two packs", "one higher", "all in its suit", "tap the stock", "king-to-ace",
                   "5 points", "60000", "Hint", "Undo"}},
         }) {
        SCOPED_TRACE(page.file);
        RefPtr<Node> root = LayoutLoader::createNode(page.file);
        ASSERT_TRUE(root);
        auto* list = dynamic_cast<engine::ui::ListView*>(root->getChildByName("ListView_Help"));
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->isClippingEnabled());
        // Above 0 only when the content is longer than the list; clipping then keeps the part that
        // doesn't fit from being drawn outside it.
        EXPECT_GT(list->getMaxScrollOffset(), 0);
        // The texts are joined with a line break between items, so a phrase has to stand within a
        // single item to be found.
        std::string all;
        for (Node* item : list->getItems())
            if (auto* t = dynamic_cast<engine::ui::Text*>(item)) all += t->getString() + "\n";
        for (const char* must : page.topics) EXPECT_NE(all.find(must), std::string::npos) << must;
        scene->addChild(root);
        // The finger moves up by 400, which pulls the text up and so raises the offset. The drag
        // must begin on the list, and the layout must already be in the scene.
        runner.drag({480, 300}, {480, 700});
        EXPECT_GT(list->getScrollOffset(), 0);
        root->removeFromParent();
    }
}

TEST_F(LayoutFilesTest, TheQuitDialogLeavesTheMenuBeneathItUsable) {
    // As the in-game menu opens it: the menu's layout, then the quit dialog's root added to
    // the menu at 9999.
    RefPtr<Node> menu = LayoutLoader::createNode("MenuLayer.csb");
    RefPtr<Node> quit = LayoutLoader::createNode("dialogQuit.csb");
    ASSERT_TRUE(menu && quit);
    scene->addChild(menu);
    // As a child of the menu the dialog is above the menu's own parts, so what it does not give up
    // it would keep from them.
    menu->addChild(quit, 9999);
    // The menu takes away the listener of the dialog's root itself (its dimming cover),
    // not those of its buttons.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(quit);
    // Both layouts have a Button_Cancel, so the keys carry the name of their layout:
    // "menu/Button_Cancel" and "quit/Button_Cancel". Without it a tap on the wrong one would look
    // right.
    std::map<std::string, int> taps;
    // ASSERT inside the lambda leaves only the lambda; the test itself goes on with the next
    // button.
    auto count = [&taps](Node* root, const std::string& name, const std::string& as) {
        auto* w = dynamic_cast<Widget*>(root->getChildByName(name));
        ASSERT_TRUE(w) << name;
        w->addClickEventListener([&taps, as](engine::Ref*) { ++taps[as]; });
    };
    for (const char* b : {"Button_Cancel", "Button_Replay", "Button_NewGame", "Button_MainMenu"})
        count(menu, b, std::string("menu/") + b);
    count(quit, "Button_Quit", "quit/Button_Quit");
    count(quit, "Button_Cancel", "quit/Button_Cancel");
    for (const auto& [root, name] :
         std::vector<std::pair<Node*, std::string>>{{menu, "Button_Cancel"},
                                                    {menu, "Button_Replay"},
                                                    {menu, "Button_NewGame"},
                                                    {menu, "Button_MainMenu"},
                                                    {quit, "Button_Quit"},
                                                    {quit, "Button_Cancel"}}) {
        SCOPED_TRACE(name);
        taps.clear();
        // The cast is unchecked because count() has already looked up the same name and found a
        // Widget there.
        tap(static_cast<Widget*>(root->getChildByName(name)));
        std::string as = (root == menu ? "menu/" : "quit/") + name;
        EXPECT_EQ(taps, (std::map<std::string, int>{{as, 1}}));
    }
}
