/*
 * Keeps the settings in memory and copies some of them to the key-value store. The constructor
 * loads the best scores, skins and choices; from then on getters answer from the fields, while the
 * solved marks and the first play month are read from the store at each call. Skin and record
 * setters write through and flush, but a changed choice stays in memory until keepChoices(). The
 * dates are not loaded: they start at 0 and have to be set before the day and first play methods
 * give anything meaningful.
 */
#include "settings/GameData.h"

#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/log/Log.h"
#include "engine/storage/UserDefault.h"

namespace {

constexpr const char* kDropCountKey = "dropcount";
constexpr const char* kScoringTypeKey = "scoringtype";
constexpr const char* kSuitsKey = "numberofsuit";

// Returns a reference to the pointer, so that getInstance() and destroyInstance() can replace it
// and not just read it.
GameData*& instance() {
    static GameData* data = nullptr;
    return data;
}

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// A skin number the art has no picture for (an old or edited store) would leave the cards
// blank: the default is used instead, and the store mended at the next write.
int knownSkin(int skin, int count, int fallback, const char* what) {
    if (skin >= 1 && skin <= count) return skin;
    engine::logWarning("GameData", "no %s skin %d (1 to %d); using %d", what, skin, count,
                       fallback);
    return fallback;
}

// The pattern must hold exactly one %d; a result over 63 characters would be cut, not overrun the
// buffer.
std::string formatted(const char* pattern, int number) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, number);
    return buffer;
}

}  // namespace

GameData::GameData()
    : bestScoreSpider(store()->getIntegerForKey("bestscorespider", 0)),
      bestScoreSolitaire(store()->getIntegerForKey("bestscore", 0)),
      bestScoreVegas(store()->getIntegerForKey("bestscorevegas", 0)) {
    // The skins go through their setters because these also build the picture paths. Each setter
    // writes its number back, so a first start already stores the defaults and a bad number is
    // replaced right here.
    setSkinCardFace(store()->getIntegerForKey("skincardface", 1));
    setSkinCardBack(store()->getIntegerForKey("skincardback", 1));
    setSkinBackground(store()->getIntegerForKey("skinbg", 3));
    // A kept choice the game does not offer (a hand-edited store) leaves the default.
    const int draw = store()->getIntegerForKey(kDropCountKey, 1);
    if (draw == 1 || draw == 3) dropCount = draw;
    const int scoring = store()->getIntegerForKey(kScoringTypeKey, 1);
    // Checked before the cast, since the enum names only 0 to 2: a stored 3 leaves Standard in
    // place.
    if (scoring >= 0 && scoring <= 2) scoringType = static_cast<ScoringType>(scoring);
    const int suits = store()->getIntegerForKey(kSuitsKey, 1);
    if (suits == 1 || suits == 2 || suits == 4) numberOfSuit = suits;
}

void GameData::keepChoices() {
    store()->setIntegerForKey(kDropCountKey, dropCount);
    store()->setIntegerForKey(kScoringTypeKey, static_cast<int>(scoringType));
    store()->setIntegerForKey(kSuitsKey, numberOfSuit);
    // One flush after the three writes puts them on disk together.
    store()->flush();
}

GameData* GameData::getInstance() {
    if (instance() == nullptr) instance() = new GameData();
    return instance();
}

void GameData::destroyInstance() {
    // Deleting null does nothing, so this may be called before the first getInstance() or twice in
    // a row. Pointers handed out earlier dangle afterwards.
    delete instance();
    instance() = nullptr;
}

void GameData::offerBest(int& best, const char* key, int score) {
    // An equal score returns without touching the store. With nothing stored the best starts at 0,
    // so a negative score, possible in principle for any mode, is not recorded either. `best`
    // refers to the member itself, which keeps field and store in step.
    if (best >= score) return;
    best = score;
    store()->setIntegerForKey(key, score);
    store()->flush();
}

void GameData::setBestScoreSolitaire(int score) {
    offerBest(bestScoreSolitaire, "bestscore", score);
}

void GameData::setBestScoreVegas(int score) {
    offerBest(bestScoreVegas, "bestscorevegas", score);
}

void GameData::setBestScoreSpider(int score) {
    offerBest(bestScoreSpider, "bestscorespider", score);
}

bool GameData::isKnownYear(int year) {
    return year >= kEarliestYear && year <= kLatestYear;
}

void GameData::setFirstPlay() {
    // A valid stored month is never overwritten, and the year 0 of a date not yet set fails
    // isKnownYear(), so nothing is stored too early.
    if (getFirstPlay() != 0 || !isKnownYear(getYear())) return;
    // March 2024 is stored as 2024 * 12 + 3 = 24291.
    store()->setIntegerForKey("firstplay", getYear() * 12 + getMonth());
    store()->flush();
}

int GameData::getFirstPlay() const {
    // A month outside the years a date is taken from is a damaged record: none.
    int stored = store()->getIntegerForKey("firstplay", 0);
    // Months count from 1, so the valid range runs from 24001 (January 2000) to 26412 (December
    // 2200).
    bool known = stored >= kEarliestYear * 12 + 1 && stored <= kLatestYear * 12 + 12;
    return known ? stored : 0;
}

std::string GameData::dayStatusKey(int dayOfMonth, int monthOfYear, int fullYear) {
    char key[48];
    // 5 March 2024 gives "05032024". The padding keeps keys apart without separators: unpadded, 1
    // November and 11 January would both begin with "111".
    std::snprintf(key, sizeof key, "%02d%02d%d", dayOfMonth, monthOfYear, fullYear);
    return key;
}

bool GameData::getStatusDaySelect() const {
    return store()->getBoolForKey(dayStatusKey(getDaySelect(), getMonthSelect(), getYearSelect()),
                                  false);
}

void GameData::setStatusDaySelect() {
    store()->setBoolForKey(dayStatusKey(getDaySelect(), getMonthSelect(), getYearSelect()), true);
    store()->flush();
}

bool GameData::isLeapYear(int y) {
    // 2024 and 2000 are leap years, 2023 and 2100 are not.
    return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0);
}

int GameData::getDayOfYear() const {
    // Days that have passed before the first of each month.
    static const int common[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    static const int leap[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
    int m = getMonthSelect();
    // Before a date is known the month is 0: count from January rather than read outside.
    int index = m < 1 ? 0 : (m > 12 ? 11 : m - 1);
    const int* before = isLeapYear(getYearSelect()) ? leap : common;
    // 1 March gives 60 + 1 = 61 in 2024 and 59 + 1 = 60 in 2023.
    return before[index] + getDaySelect();
}

void GameData::displayError(std::string) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    // Takes away a message still showing, so that two never overlap and the new one gets its full
    // 2 seconds.
    scene->removeChildByTag(kMessageTag, true);
    engine::RefPtr<engine::Sprite> picture = engine::Sprite::create("play/dialog.png");
    if (!picture) return;
    picture->setPosition(480, 640);
    scene->addChild(picture, 999, kMessageTag);
    // The picture removes itself at the end of the sequence, so no pointer to it has to be kept.
    picture->runAction(engine::Sequence::create(
        {engine::DelayTime::create(2.0f), engine::RemoveSelf::create(true)}));
}

void GameData::setSkinCardFace(int skin) {
    skin = knownSkin(skin, kCardFaces, 1, "card face");
    skinCardFace = skin;
    store()->setIntegerForKey("skincardface", skin);
    store()->flush();
    setCardFace(formatted("cards/skin%d.png", skin));
}

void GameData::setSkinCardBack(int skin) {
    skin = knownSkin(skin, kCardBacks, 1, "card back");
    skinCardBack = skin;
    store()->setIntegerForKey("skincardback", skin);
    store()->flush();
    setCardBack(formatted("cards/skin%dHidden.png", skin));
}

void GameData::setSkinBackground(int skin) {
    skin = knownSkin(skin, kBackgrounds, 3, "background");
    skinBackground = skin;
    store()->setIntegerForKey("skinbg", skin);
    store()->flush();
    setBgTexture(formatted("backgrounds/bg%d.jpg", skin));
}

void GameData::setGamePause(bool pause) {
    // Only a change from paused to running counts; clearing a flag that is already clear announces
    // nothing.
    const bool ended = gamePause && !pause;
    // Stored before the event goes out, so a listener that asks isGamePause() already gets false.
    gamePause = pause;
    if (ended) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            kPauseEndedEvent);
    }
}
