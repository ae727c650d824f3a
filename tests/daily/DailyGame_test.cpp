// The daily challenge from end to end: today's date from a time service on loopback, the
// main menu's Daily button, the calendar's Play, the daily deal on the real play screen, a
// win played through touches, and the solved mark across a restart.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DailyTestEnv.h"
#include "SolutionPlayer.h"
#include "cards/TrumpModel.h"
#include "daily/TimeHttp.h"
#include "engine/core/MainThread.h"
#include "engine/files/Config.h"
#include "engine/net/HttpClient.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "screens/MainMenuScene.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedEnv.h"
#include "support/ScreenShape.h"

using engine::ui::CheckBox;
using testing_support::LogCapture;
using testing_support::LoopbackHttpServer;
using testing_support::ScopedEnv;

namespace {

constexpr std::int64_t kMay20th2026 = 1779271200;  // 2026-05-20 10:00:00 UTC
constexpr std::int64_t kJuly2nd2026 = 1782986400;  // 2026-07-02 10:00:00 UTC
constexpr const char* kClick = "Sounds/click.mp3";

// The device's time zone for one test.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) : env_(std::in_place, "TZ", zone) { tzset(); }
    ~ScopedTimeZone() {
        env_.reset();
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    std::optional<ScopedEnv> env_;
};

class DailyGameTest : public dailytest::DailyTest {
  protected:
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        engine::MainThread::drain();
        engine::Config::reset();
        DailyTest::TearDown();
    }

    // The main menu after its entrance, the buttons in their places.
    MainMenuScene* openMenu() {
        director()->runWithScene(MainMenuScene::createScene());
        runner.advance(3.5);
        return dynamic_cast<MainMenuScene*>(screen());
    }
    // The running scene's screen layer; none during a fade.
    static engine::Node* screen() {
        engine::Scene* running = director()->getRunningScene();
        if (!running || running->isTransition()) return nullptr;
        for (engine::Node* child : running->getChildren())
            if (!child->getName().empty()) return child;
        return nullptr;
    }
    static Calendar* calendar() {
        engine::Node* menu = screen();
        return menu ? dynamic_cast<Calendar*>(menu->getChildByName(Calendar::kName)) : nullptr;
    }
    static SolitaireKlondikeScene* playScreen() {
        return dynamic_cast<SolitaireKlondikeScene*>(screen());
    }
    // A tap on the topmost visible widget of that name, as the driver's click makes it.
    void clickWidget(const std::string& name) {
        engine::ui::Widget* found = nullptr;
        collect(director()->getRunningScene(), name, found);
        ASSERT_NE(found, nullptr) << "no visible widget named " << name;
        const engine::Rect box = found->getWorldBoundingBox();
        runner.tap({box.getMidX(), box.getMidY()});
        runner.frames(1);
    }
    // Play in the calendar, the fade and the play screen's wait before the deal.
    SolitaireKlondikeScene* playFromCalendar() {
        clickWidget("Button_Play");
        runner.advance(1.6);
        SolitaireKlondikeScene* game = playScreen();
        runner.advance(1.6);
        return game;
    }

    // One launch's network time, the director stepped until the reply has been handled.
    void fetchDate() {
        TimeHttp::create();
        for (int frame = 0; frame < 600 && data()->getYear() == 0; ++frame) {
            ASSERT_TRUE(engine::HttpClient::getInstance()->waitUntilIdle(std::chrono::seconds(20)));
            runner.frames(1);
        }
        ASSERT_NE(data()->getYear(), 0) << "the reply was never handled";
    }
    void useTimeService(const LoopbackHttpServer& server) {
        engine::Config::set("time_url", server.baseUrl());
        engine::Config::set("time_key", "ABCDEF123456");
    }

    static std::string status() {
        return calendar() ? text(calendar(), "Text_Status") : "<no calendar>";
    }

  private:
    static void collect(engine::Node* node, const std::string& name, engine::ui::Widget*& found) {
        if (!node) return;
        for (engine::Node* child : node->getChildren()) {
            if (!child->isVisible()) continue;
            if (auto* w = dynamic_cast<engine::ui::Widget*>(child); w && w->getName() == name)
                found = w;
            collect(child, name, found);
        }
    }

  protected:
    ScopedTimeZone zone{"UTC0"};
    testing_support::TempDir config;
    ScopedEnv xdg{"XDG_CONFIG_HOME", config.path()};
    ScopedEnv noUrl{"SOLITAIRE_TIME_URL", nullptr};
    ScopedEnv noKey{"SOLITAIRE_TIME_KEY", nullptr};
};

TEST_F(DailyGameTest, TheTimeServicesDateOpensTheCalendarOnThatDayAndFirstPlayIsKeptOnce) {
    LoopbackHttpServer server;
    server.answer(200, R"({"status":"OK","timestamp":)" + std::to_string(kMay20th2026) + "}");
    useTimeService(server);
    openMenu();
    fetchDate();
    clickWidget("Button_Daily");
    Calendar* view = calendar();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getLocalZOrder(), 9999);
    EXPECT_EQ(text(view, "Text_MonthYear"), "May  2026");
    EXPECT_EQ(text(view, "Text_Date"), "20  May  2026");
    EXPECT_TRUE(cellOfDay(view, 20)->isSelected());
    EXPECT_TRUE(cellOfDay(view, 20)->isEnabled());
    EXPECT_FALSE(cellOfDay(view, 21)->isEnabled());
    EXPECT_EQ(data()->getFirstPlay(), 2026 * 12 + 5);
    ASSERT_EQ(server.targets().size(), 1u);

    // A later launch learns a later date; the first-play month stays May.
    server.answer(200, R"({"timestamp":)" + std::to_string(kJuly2nd2026) + "}");
    restart();
    openMenu();
    fetchDate();
    clickWidget("Button_Daily");
    view = calendar();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(text(view, "Text_Date"), "2  July  2026");
    EXPECT_EQ(data()->getFirstPlay(), 2026 * 12 + 5);
    clickWidget("Button_Pre");
    clickWidget("Button_Pre");
    EXPECT_EQ(text(view, "Text_MonthYear"), "May  2026");
    EXPECT_TRUE(cellOfDay(view, 1)->isEnabled());
    clickWidget("Button_Pre");
    tap(cellOfDay(view, 30));
    EXPECT_EQ(text(view, "Text_Status"), "Before your first game");
}

TEST_F(DailyGameTest, TheDailyButtonShowsAHiddenCalendarAgainOnToday) {
    learnDate(2026, 5, 20);
    setFirstPlay(2026, 4);
    openMenu();
    clickWidget("Button_Daily");
    Calendar* first = calendar();
    ASSERT_NE(first, nullptr);
    clickWidget("Button_Pre");
    tap(cellOfDay(first, 9));
    runner.keyBack();
    EXPECT_FALSE(first->isVisible());
    clickWidget("Button_Daily");
    EXPECT_EQ(calendar(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(text(first, "Text_Date"), "20  May  2026");
    // Closed with its button, the next press makes a new one.
    clickWidget("Button_Cancel");
    runner.frames(2);
    EXPECT_EQ(calendar(), nullptr);
    clickWidget("Button_Daily");
    ASSERT_NE(calendar(), nullptr);
    EXPECT_EQ(text(calendar(), "Text_Date"), "20  May  2026");
}

TEST_F(DailyGameTest, PlayRightAfterOpeningStartsTodaysDeal) {
    learnDate(2026, 5, 20);
    // Today's own deal: the deck backwards, so column 0 holds the king of suit 3.
    std::vector<int> backwards;
    for (int i = 51; i >= 0; --i) backwards.push_back(i);
    own.write(dailytest::dealFile(dailytest::dealNumber(2026, 5, 20)),
              dailytest::dealText(backwards));
    openMenu();
    clickWidget("Button_Daily");
    engine::AudioEngine::takeStartedFiles();
    SolitaireKlondikeScene* game = playFromCalendar();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(engine::AudioEngine::takeStartedFiles().front(), kClick);
    EXPECT_EQ(data()->getGameType(), GameData::GameType::Daily);
    ASSERT_NE(game->getModel(), nullptr);
    ASSERT_TRUE(game->getModel()->isDealValid()) << game->getModel()->getDealError();
    const TrumpData* first = game->getModel()->getFieldRow(0).front()->getData();
    EXPECT_EQ(first->getSuit(), 3);
    EXPECT_EQ(first->getValue(), 13);
}

TEST_F(DailyGameTest, PlayStartsThePickedDaysDeal) {
    learnDate(2026, 5, 20);
    setFirstPlay(2026, 4);
    std::vector<int> swapped = dailytest::orderedIndices();
    std::swap(swapped[0], swapped[51]);
    own.write(dailytest::dealFile(dailytest::dealNumber(2026, 4, 30)),
              dailytest::dealText(swapped));
    openMenu();
    clickWidget("Button_Daily");
    clickWidget("Button_Pre");
    tap(cellOfDay(calendar(), 30));
    clickWidget("Button_Next");  // moving on does not change the day Play starts
    SolitaireKlondikeScene* game = playFromCalendar();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->getModel(), nullptr);
    const TrumpData* first = game->getModel()->getFieldRow(0).front()->getData();
    EXPECT_EQ(TrumpModel::deckIndex(first->getSuit(), first->getValue()), 51);
    // The table names the picked date, not today's.
    auto* date = engine::ui::seekWidget<engine::ui::Text>(game->getLayoutRoot(), "Text_Daily");
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->isVisible());
    EXPECT_EQ(date->getString(), "Daily challenge, 30 April");
}

struct BadDeal {
    const char* name;
    const char* reason;  // what the log says about the file, after its name
    std::string text;    // empty: no file at all
};

void PrintTo(const BadDeal& deal, std::ostream* out) {
    *out << deal.name;
}

std::vector<int> withCard(int line, int index) {
    std::vector<int> indices = dailytest::orderedIndices();
    indices[static_cast<size_t>(line)] = index;
    return indices;
}

std::vector<int> firstCards(size_t n) {
    std::vector<int> indices = dailytest::orderedIndices();
    indices.resize(n);
    return indices;
}

// The game's resources without its deal files, so that a deal can be missing.
const std::string& resourcesWithoutDeals() {
    static testing_support::TempDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        for (const auto& entry : std::filesystem::directory_iterator(dailytest::sourcePath("res")))
            if (entry.path().filename() != "winablegames")
                std::filesystem::create_symlink(entry.path(), dir.file(entry.path().filename()));
    }
    return dir.path();
}

class UnavailableDealTest : public DailyGameTest, public ::testing::WithParamInterface<BadDeal> {};

TEST_P(UnavailableDealTest, SaysUnavailableStartsNothingAndLogsTheFile) {
    const BadDeal& bad = GetParam();
    learnDate(2026, 5, 20);
    const std::string file = dailytest::dealFile(dailytest::dealNumber(2026, 5, 20));
    own.write(dailytest::dealFile(dailytest::dealNumber(2026, 5, 19)),
              dailytest::dealText(dailytest::orderedIndices()));
    if (bad.text.empty())
        useSearchPaths({own.path(), resourcesWithoutDeals()});
    else
        own.write(file, bad.text);
    LogCapture log;
    openMenu();
    clickWidget("Button_Daily");
    EXPECT_EQ(status(), "Unavailable");
    EXPECT_TRUE(log.contains(file + ": " + bad.reason)) << log.text();
    engine::AudioEngine::takeStartedFiles();
    clickWidget("Button_Play");
    runner.advance(3.5);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(screen()), nullptr);
    EXPECT_EQ(data()->getGameType(), GameData::GameType::Normal);
    EXPECT_TRUE(engine::AudioEngine::takeStartedFiles().empty());
    // A playable day of the same month is offered as usual.
    tap(cellOfDay(calendar(), 19));
    EXPECT_EQ(status(), "Unsolved");
    clickWidget("Button_Play");
    runner.advance(3.5);
    EXPECT_NE(playScreen(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnavailableDealTest,
    ::testing::Values(
        BadDeal{"Missing", "missing", ""},
        BadDeal{"TooFewLines", "51 card lines, 52 needed", dailytest::dealText(firstCards(51))},
        BadDeal{"ACardTwice", "card line 11: card 3 is dealt twice",
                dailytest::dealText(withCard(10, 3))},
        BadDeal{"IndexOutOfRange", "card line 6: no card index 0 to 51",
                dailytest::dealText(withCard(5, 52))},
        BadDeal{"NotACardLine", "card line 1: no card index 0 to 51",
                "ace of spades\r\n" + dailytest::dealText(dailytest::orderedIndices()).substr(3)}),
    [](const auto& param) { return std::string(param.param.name); });

// Wins played on the game's own deal files with their stored draw-one solutions.
class DailyWinTest : public DailyGameTest {
  protected:
    static constexpr int kYear = 2026, kMonth = 5, kDay = 20;

    void SetUp() override {
        DailyGameTest::SetUp();
        useSearchPaths({dailytest::sourcePath("res")});
        data()->setDropCount(1);
    }
    void win(SolitaireKlondikeScene* game,
             dailytest::SolutionPlayer::Input input = dailytest::SolutionPlayer::Input::Touch) {
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->getModel(), nullptr);
        ASSERT_TRUE(game->getModel()->isDealValid()) << game->getModel()->getDealError();
        char name[80];
        std::snprintf(name, sizeof name, "winablegames/solutions/solitaire%d.draw1.txt",
                      dailytest::dealNumber(kYear, kMonth, kDay));
        std::string problem;
        const std::vector<dailytest::SolutionStep> steps =
            dailytest::SolutionPlayer::read(name, problem);
        ASSERT_FALSE(steps.empty()) << problem;
        dailytest::SolutionPlayer player(runner, game, input);
        ASSERT_TRUE(player.play(steps, problem)) << problem;
        ASSERT_TRUE(player.isWon());
        // Every line was one action of the player's, counted as one move by the screen.
        EXPECT_EQ(game->getMoves(), static_cast<int>(steps.size()));
        // The celebration, then the win dialog.
        runner.advance(11);
        EXPECT_NE(game->getChildByName("winlayer"), nullptr);
    }
    void backToMenu() {
        director()->replaceScene(MainMenuScene::createScene());
        runner.advance(5);
        ASSERT_NE(dynamic_cast<MainMenuScene*>(screen()), nullptr);
    }
    void expectToday(const char* want) {
        clickWidget("Button_Daily");
        ASSERT_NE(calendar(), nullptr);
        EXPECT_EQ(text(calendar(), "Text_Date"), "20  May  2026");
        EXPECT_EQ(status(), want);
        EXPECT_EQ(showsPass(cellOfDay(calendar(), kDay)), std::string(want) == "Solved");
    }
};

TEST_F(DailyWinTest, WinningTodaysDealByItsSolutionMarksTheDaySolvedAlsoAfterARestart) {
    learnDate(kYear, kMonth, kDay);
    openMenu();
    expectToday("Unsolved");
    win(playFromCalendar());
    backToMenu();
    expectToday("Solved");
    EXPECT_FALSE(showsPass(cellOfDay(calendar(), kDay - 1)));

    restart();
    learnDate(kYear, kMonth, kDay);
    openMenu();
    expectToday("Solved");
    tap(cellOfDay(calendar(), kDay - 1));
    EXPECT_EQ(status(), "Unsolved");
}

// The stored line wins on a wide screen too, through the same touches at the places its
// layout shows the cards; the menu and the calendar are tapped where they are drawn.
class DailyWinShapeTest : public DailyWinTest,
                          public testing::WithParamInterface<testing_support::ScreenShape> {};

TEST_P(DailyWinShapeTest, TodaysDealIsWonByItsStoredLine) {
    testing_support::ScopedScreen shape(GetParam());
    learnDate(kYear, kMonth, kDay);
    openMenu();
    expectToday("Unsolved");
    SolitaireKlondikeScene* game = playFromCalendar();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->getTableLayout().landscape);
    win(game);
    backToMenu();
    expectToday("Solved");
}

INSTANTIATE_TEST_SUITE_P(Shapes, DailyWinShapeTest,
                         testing::Values(testing_support::kWideScreen,
                                         testing_support::ScreenShape{"Laptop", 1600, 900},
                                         testing_support::ScreenShape{"FourByThree", 1440, 1080},
                                         testing_support::ScreenShape{"UltraWide", 2560, 1080}),
                         [](const auto& param) { return std::string(param.param.name); });

// Today's deal played to its end with the keys alone, by its stored line: one move a line,
// the same win.
TEST_F(DailyWinTest, TodaysDealIsWonFromTheKeyboardAlone) {
    learnDate(kYear, kMonth, kDay);
    openMenu();
    expectToday("Unsolved");
    win(playFromCalendar(), dailytest::SolutionPlayer::Input::Keys);
    backToMenu();
    expectToday("Solved");
}

TEST_F(DailyWinTest, AnotherGameWonOnTheSameDayLeavesTheDateUnsolved) {
    learnDate(kYear, kMonth, kDay);
    // Today's cards dealt again as the replay of an ordinary game: same deal, not the daily.
    data()->setGameType(GameData::GameType::Daily);
    TrumpModel source;
    engine::RefVector<TrumpData> deal = source.dealFull();
    ASSERT_EQ(deal.size(), 52u) << source.lastError();
    data()->savedDeal.clear();
    for (TrumpData* card : deal) data()->savedDeal.pushBack(card->copy());
    data()->setGameType(GameData::GameType::Replay);
    director()->runWithScene(SolitaireKlondikeScene::createScene());
    runner.advance(1.6);
    win(playScreen());
    EXPECT_FALSE(data()->getStatusDaySelect());
    backToMenu();
    expectToday("Unsolved");
    restart();
    learnDate(kYear, kMonth, kDay);
    openMenu();
    expectToday("Unsolved");
}

}  // namespace
