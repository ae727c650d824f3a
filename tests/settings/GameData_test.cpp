/*
 * Checks the settings and scores of the game: start values, what is written to the store, solved
 * days, calendar sums and the on-screen message. Tests work on the GameData singleton, then use
 * restart() or storeOnDisk() to throw it and the store away and read the file again, so only
 * flushed values count. Both calls destroy the current GameData, so a pointer taken earlier must
 * not be used after them. The message tests add a running scene and advance time by hand, frame by
 * frame.
 */
#include "settings/GameData.h"

#include <gtest/gtest.h>

#include "SettingsTestEnv.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "support/LogCapture.h"

using engine::UserDefault;
using GameDataTest = SettingsTest;

TEST_F(GameDataTest, AFreshStartHasTheStartValues) {
    GameData* d = data();
    EXPECT_TRUE(d->savedDeal.empty());
    EXPECT_FALSE(d->isGamePause());
    EXPECT_EQ(d->getTheGame(), nullptr);
    EXPECT_EQ(d->getMap(), 0);
    EXPECT_EQ(d->getDropCount(), 1);
    EXPECT_EQ(d->getNumberOfSuit(), 1);
    EXPECT_EQ(d->getScoringType(), GameData::ScoringType::Standard);
    EXPECT_EQ(d->getGameType(), GameData::GameType::Normal);
    for (int value : {d->getYear(), d->getMonth(), d->getDay(), d->getYearSelect(),
                      d->getMonthSelect(), d->getDaySelect()})
        EXPECT_EQ(value, 0);
    EXPECT_EQ(d->getFlagMe(), "");
    EXPECT_EQ(d->getFlagOpponent(), "");
    EXPECT_EQ(d->getNameOpponent(), "Opponent");
    EXPECT_EQ(d->getBestScoreSolitaire(), 0);
    EXPECT_EQ(d->getBestScoreVegas(), 0);
    EXPECT_EQ(d->getBestScoreSpider(), 0);
    EXPECT_EQ(d->getFirstPlay(), 0);
}

TEST_F(GameDataTest, AnEmptyStoreGetsTheDefaultSkinsWrittenBackDurably) {
    EXPECT_EQ(data()->getCardFace(), "cards/skin1.png");
    EXPECT_EQ(data()->getCardBack(), "cards/skin1Hidden.png");
    EXPECT_EQ(data()->getBgTexture(), "backgrounds/bg3.jpg");
    // The defaults have to be in the file itself here. The fallback argument 0 differs from each
    // expected number, so a missing key can't pass for a stored default.
    UserDefault* disk = storeOnDisk();
    EXPECT_EQ(disk->getIntegerForKey("skincardface", 0), 1);
    EXPECT_EQ(disk->getIntegerForKey("skincardback", 0), 1);
    EXPECT_EQ(disk->getIntegerForKey("skinbg", 0), 3);
}

// A skin the art has no picture for would leave the cards blank or the table bare.
TEST_F(GameDataTest, StoredSkinsOutOfRangeFallBackToTheDefaultsWithALogLine) {
    // Zero and -1 lie below the first skin, 99 lies above the last one, so both ends of the range
    // are tried.
    for (int wrong : {0, -1, 99}) {
        SCOPED_TRACE(wrong);
        UserDefault* store = storeOnDisk();
        store->setIntegerForKey("skincardface", wrong);
        store->setIntegerForKey("skincardback", wrong);
        store->setIntegerForKey("skinbg", wrong);
        store->flush();
        // Capture starts after the bad values are stored, so the count covers only what the new
        // start logs.
        testing_support::LogCapture log;
        GameData* d = restart();
        EXPECT_EQ(d->getCardFace(), "cards/skin1.png");
        EXPECT_EQ(d->getCardBack(), "cards/skin1Hidden.png");
        EXPECT_EQ(d->getBgTexture(), "backgrounds/bg3.jpg");
        // One warning for each of the three skin keys.
        EXPECT_EQ(log.countAtLeast(engine::Log::Level::Warning), 3u) << log.text();
        UserDefault* disk = storeOnDisk();
        EXPECT_EQ(disk->getIntegerForKey("skincardface", 0), 1);
        EXPECT_EQ(disk->getIntegerForKey("skincardback", 0), 1);
        EXPECT_EQ(disk->getIntegerForKey("skinbg", 0), 3);
    }
}

TEST_F(GameDataTest, StoredSkinsAndScoresAreReadAtStart) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("skincardface", 2);
    store->setIntegerForKey("skincardback", 2);
    store->setIntegerForKey("skinbg", 5);
    store->setIntegerForKey("bestscore", 700);
    store->setIntegerForKey("bestscorevegas", 52);
    store->setIntegerForKey("bestscorespider", 900);
    store->flush();
    GameData* d = restart();
    EXPECT_EQ(d->getSkinCardFace(), 2);
    EXPECT_EQ(d->getCardFace(), "cards/skin2.png");
    EXPECT_EQ(d->getCardBack(), "cards/skin2Hidden.png");
    EXPECT_EQ(d->getBgTexture(), "backgrounds/bg5.jpg");
    EXPECT_EQ(d->getBestScoreSolitaire(), 700);
    EXPECT_EQ(d->getBestScoreVegas(), 52);
    EXPECT_EQ(d->getBestScoreSpider(), 900);
}

TEST_F(GameDataTest, ChosenSkinsSurviveARestart) {
    data()->setSkinCardFace(2);
    data()->setSkinCardBack(3);
    data()->setSkinBackground(1);
    EXPECT_EQ(data()->getCardBack(), "cards/skin3Hidden.png");
    GameData* d = restart();
    EXPECT_EQ(d->getSkinCardFace(), 2);
    EXPECT_EQ(d->getSkinCardBack(), 3);
    EXPECT_EQ(d->getSkinBackground(), 1);
}

TEST_F(GameDataTest, PlainSettersOnlyStoreTheirValue) {
    GameData* d = data();
    d->setDropCount(3);
    d->setNumberOfSuit(4);
    d->setScoringType(GameData::ScoringType::Vegas);
    d->setGameType(GameData::GameType::Daily);
    // This replaces the picture path alone. The skin number stays 1, and as the number is what the
    // store holds, the custom path is gone after the restart below.
    d->setCardFace("custom.png");
    EXPECT_EQ(d->getDropCount(), 3);
    EXPECT_EQ(d->getCardFace(), "custom.png");
    EXPECT_EQ(d->getSkinCardFace(), 1);
    // Not kept until keepChoices(): a new start is back to draw one, one suit, standard.
    GameData* again = restart();
    EXPECT_EQ(again->getDropCount(), 1);
    EXPECT_EQ(again->getNumberOfSuit(), 1);
    EXPECT_EQ(again->getScoringType(), GameData::ScoringType::Standard);
    EXPECT_EQ(again->getGameType(), GameData::GameType::Normal);
    EXPECT_EQ(again->getCardFace(), "cards/skin1.png");
}

TEST_F(GameDataTest, KeptChoicesSurviveARestartButTheGameTypeStartsNormal) {
    data()->setDropCount(3);
    data()->setNumberOfSuit(2);
    data()->setScoringType(GameData::ScoringType::None);
    data()->setGameType(GameData::GameType::Daily);
    data()->keepChoices();
    GameData* again = restart();
    EXPECT_EQ(again->getDropCount(), 3);
    EXPECT_EQ(again->getNumberOfSuit(), 2);
    EXPECT_EQ(again->getScoringType(), GameData::ScoringType::None);
    EXPECT_EQ(again->getGameType(), GameData::GameType::Normal);
}

TEST_F(GameDataTest, AKeptChoiceTheGameDoesNotOfferLeavesTheDefault) {
    // Each value lies just outside what is accepted: 2 is neither of the draw counts 1 and 3, 9 is
    // past the last scoring type, and 3 suits is not a choice. Going through storeOnDisk() first
    // means no live GameData holds older values while the file is prepared.
    storeOnDisk()->setIntegerForKey("dropcount", 2);
    UserDefault::getInstance()->setIntegerForKey("scoringtype", 9);
    UserDefault::getInstance()->setIntegerForKey("numberofsuit", 3);
    UserDefault::getInstance()->flush();
    GameData* again = restart();
    EXPECT_EQ(again->getDropCount(), 1);
    EXPECT_EQ(again->getScoringType(), GameData::ScoringType::Standard);
    EXPECT_EQ(again->getNumberOfSuit(), 1);
}

// The scoring type is kept in the store as a plain number, so inserting or reordering enumerators
// would change the meaning of files already written. New values belong at the end.
TEST_F(GameDataTest, EnumerationsHaveTheirStoredNumbers) {
    EXPECT_EQ(static_cast<int>(GameData::GameType::Normal), 0);
    EXPECT_EQ(static_cast<int>(GameData::GameType::Replay), 1);
    EXPECT_EQ(static_cast<int>(GameData::GameType::Daily), 2);
    EXPECT_EQ(static_cast<int>(GameData::GameType::Online), 3);
    EXPECT_EQ(static_cast<int>(GameData::ScoringType::None), 0);
    EXPECT_EQ(static_cast<int>(GameData::ScoringType::Standard), 1);
    EXPECT_EQ(static_cast<int>(GameData::ScoringType::Vegas), 2);
    EXPECT_EQ(sizeof(GameData::GameType), sizeof(int));
}

// One kind of best score: its store key with the setter and getter as member pointers, so a single
// test body can run for all three kinds.
struct BestScore {
    const char* key;
    void (GameData::*offer)(int);
    int (GameData::*best)() const;
};

class BestScoreTest : public SettingsTest, public ::testing::WithParamInterface<BestScore> {};

TEST_P(BestScoreTest, OnlyAGreaterScoreReplacesTheBestAndItIsFlushedAtOnce) {
    const BestScore& kind = GetParam();
    (data()->*kind.offer)(-40);  // a negative score never beats the empty best
    // The best starts at 0, so -40 loses the comparison and nothing changes.
    EXPECT_EQ((data()->*kind.best)(), 0);
    (data()->*kind.offer)(120);
    (data()->*kind.offer)(120);
    (data()->*kind.offer)(80);
    // Of the offers 120, 120 and 80 only the first is greater than the best at that moment; an
    // equal score does not replace it.
    EXPECT_EQ((data()->*kind.best)(), 120);
    // No one flushed after the win: the record must be on disk already.
    EXPECT_EQ(storeOnDisk()->getIntegerForKey(kind.key, 0), 120);
    // storeOnDisk() has just destroyed GameData, so this value must come from the file, through
    // the normal start.
    EXPECT_EQ((restart()->*kind.best)(), 120);
}

// The store key also serves as the test name suffix. GoogleTest needs such suffixes to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BestScoreTest,
    ::testing::Values(
        BestScore{"bestscore", &GameData::setBestScoreSolitaire, &GameData::getBestScoreSolitaire},
        BestScore{"bestscorevegas", &GameData::setBestScoreVegas, &GameData::getBestScoreVegas},
        BestScore{"bestscorespider", &GameData::setBestScoreSpider, &GameData::getBestScoreSpider}),
    [](const auto& param) { return std::string(param.param.key); });

TEST_F(GameDataTest, FirstPlayKeepsTheFirstMonthForever) {
    // The month is kept as one number, year * 12 + month: March 2016 gives 24195. The later tries,
    // 24199 for July 2016 and 24205 for January 2017, must leave it alone, within one run and
    // after a restart.
    data()->setYear(2016);
    data()->setMonth(3);
    data()->setFirstPlay();
    EXPECT_EQ(data()->getFirstPlay(), 2016 * 12 + 3);
    data()->setMonth(7);
    data()->setFirstPlay();
    EXPECT_EQ(data()->getFirstPlay(), 2016 * 12 + 3);
    GameData* d = restart();
    d->setYear(2017);
    d->setMonth(1);
    d->setFirstPlay();
    EXPECT_EQ(d->getFirstPlay(), 2016 * 12 + 3);
}

namespace {

// Picks the calendar day that the status and day-of-year methods work on. The arguments run day,
// month, year, the same order as in dayStatusKey().
void select(GameData* d, int day, int month, int year) {
    d->setDaySelect(day);
    d->setMonthSelect(month);
    d->setYearSelect(year);
}

}  // namespace

TEST_F(GameDataTest, DayStatusKeysUseTwoDigitDayAndMonth) {
    EXPECT_EQ(GameData::dayStatusKey(5, 3, 2016), "05032016");
    EXPECT_EQ(GameData::dayStatusKey(21, 12, 2016), "21122016");
    // Day and month are padded to two digits but the year is not, so the date of all zeros gives
    // 00, 00 and 0: five characters rather than eight.
    EXPECT_EQ(GameData::dayStatusKey(0, 0, 0), "00000");
}

// Without padding, 1 November and 11 January 2016 would both read 1112016 and share one mark. With
// it they are 01112016 and 11012016. The last check shows that the year is part of the key too.
TEST_F(GameDataTest, SolvedMarksOfDifferentDaysNoLongerCollide) {
    select(data(), 1, 11, 2016);
    data()->setStatusDaySelect();
    EXPECT_TRUE(data()->getStatusDaySelect());
    select(data(), 11, 1, 2016);
    EXPECT_FALSE(data()->getStatusDaySelect());
    select(data(), 1, 11, 2017);
    EXPECT_FALSE(data()->getStatusDaySelect());
}

TEST_F(GameDataTest, ASolvedMarkIsDurableWithoutAnotherFlush) {
    select(data(), 29, 2, 2016);
    data()->setStatusDaySelect();
    GameData* d = restart();
    select(d, 29, 2, 2016);
    EXPECT_TRUE(d->getStatusDaySelect());
}

TEST_F(GameDataTest, AWinBeforeTheDateArrivedMarksTheZeroDay) {
    // No date has been set, so day, month and year are still 0 and the mark goes under the key for
    // that date.
    data()->setStatusDaySelect();
    EXPECT_TRUE(storeOnDisk()->getBoolForKey("00000", false));
}

TEST_F(GameDataTest, DayOfYearCountsLeapYears) {
    struct Case {
        int day, month, year, expected;
    };
    // A century year is a leap year only if 400 divides it: 1 March is day 31 + 28 + 1 = 60 in
    // 1900, but 61 in 2000. For 15 June 2023 the five full months give 151 days, plus 15 makes
    // 166.
    const Case cases[] = {
        {1, 1, 2016, 1},     {29, 2, 2016, 60}, {1, 3, 2016, 61},
        {31, 12, 2016, 366}, {1, 3, 2015, 60},  {31, 12, 2015, 365},
        {1, 3, 1900, 60},    {1, 3, 2000, 61},  {15, 6, 2023, 166},
    };
    for (const auto& c : cases) {
        select(data(), c.day, c.month, c.year);
        EXPECT_EQ(data()->getDayOfYear(), c.expected) << c.day << "." << c.month << "." << c.year;
    }
}

// Adds a running scene to the settings fixture. Time moves only when frames() ticks the director,
// so how long a message lasts is counted in frames and does not depend on the speed of the
// machine.
class DisplayErrorTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        director()->reset();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override {
        director()->reset();
        SettingsTest::TearDown();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) director()->tick(1.0f / 60);
    }
    // Counts every child with the message tag. getChildByTag() returns a single node and could not
    // show that two messages are up at once.
    int messages() const {
        int count = 0;
        for (engine::Node* child : scene->getChildren())
            count += child->getTag() == GameData::kMessageTag ? 1 : 0;
        return count;
    }
    // The test holds its own reference, so the scene's children can be inspected whatever the
    // director does with the scene.
    engine::RefPtr<engine::Scene> scene;
};

TEST_F(DisplayErrorTest, ShowsThePictureInTheCentreForTwoSeconds) {
    data()->displayError("You are not connected to the internet");
    engine::Node* picture = scene->getChildByTag(GameData::kMessageTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition().x, 480);
    EXPECT_EQ(picture->getPosition().y, 640);
    EXPECT_EQ(picture->getLocalZOrder(), 999);
    // Two seconds are 120 frames of 1/60 s. After 119 the picture must still be there; two more
    // make 121, which leaves one frame of room for rounding in the summed float time.
    frames(119);
    EXPECT_EQ(messages(), 1);
    frames(2);
    EXPECT_EQ(messages(), 0);
}

TEST_F(DisplayErrorTest, ASecondMessageReplacesTheFirstAndStaysItsFullTime) {
    data()->displayError("first");
    frames(60);
    // Keeping a reference lets isRunning() be asked after the scene has dropped the node. It also
    // keeps the address from being reused, so the comparison with the second node means something.
    engine::RefPtr<engine::Node> first = scene->getChildByTag(GameData::kMessageTag);
    data()->displayError("second");
    EXPECT_EQ(messages(), 1);
    EXPECT_NE(scene->getChildByTag(GameData::kMessageTag), first.get());
    EXPECT_FALSE(first->isRunning());
    // The first message would have ended at frame 120. This reaches frame 150, when the second has
    // had 90 of its 120 frames; 31 more take it one past its end.
    frames(90);  // past the first one's end
    EXPECT_EQ(messages(), 1);
    frames(31);
    EXPECT_EQ(messages(), 0);
}

TEST_F(DisplayErrorTest, WithoutARunningSceneNothingHappens) {
    // Undoes the scene set up by the fixture. The test passes if displayError() returns without
    // crashing.
    director()->reset();
    data()->displayError("nobody sees this");
    SUCCEED();
}
