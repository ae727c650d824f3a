#pragma once

#include <string>

#include "cards/TrumpData.h"
#include "engine/core/RefVector.h"

class SolitaireKlondikeScene;

// The settings of this run, today's and the selected date, the skins, the best scores, the
// pause flag and the last fresh deal. The player's choices of draw count, scoring and suits
// start from the store (keepChoices() writes them). The one instance lives from the first
// getInstance() to the end of the process. Plain accessors only store or return their field; the
// records (best scores, solved days, first play, skins) are written to the store and flushed at
// once, so that a crash right after a win loses nothing.
class GameData final {
  public:
    enum class GameType : int { Normal = 0, Replay = 1, Daily = 2, Online = 3 };
    enum class ScoringType : int { None = 0, Standard = 1, Vegas = 2 };

    static GameData* getInstance();
    // Forgets the instance; the next getInstance() builds a new one from the store, as a
    // fresh start of the game does (tests).
    static void destroyInstance();

    // Copies of the last freshly dealt game's records, in deal order; the table models own
    // what goes in here.
    engine::RefVector<TrumpData> savedDeal;
    // The deal number of the saved deal; 0 when it came from a deal file. Winnable when it
    // was proved so for "Winnable deals only", and its replays are marked so too.
    long savedDealNumber = 0;
    bool savedDealWinnable = false;
    // The deal number the next fresh deal is to be; 0 for one drawn at random.
    long nextDealNumber = 0;

    virtual SolitaireKlondikeScene* getTheGame() const { return theGame; }
    virtual void setTheGame(SolitaireKlondikeScene* game) { theGame = game; }
    virtual int getMap() const { return map; }
    virtual void setMap(int value) { map = value; }
    virtual int getDropCount() const { return dropCount; }
    virtual void setDropCount(int value) { dropCount = value; }
    virtual int getNumberOfSuit() const { return numberOfSuit; }
    virtual void setNumberOfSuit(int value) { numberOfSuit = value; }
    virtual ScoringType getScoringType() const { return scoringType; }
    virtual void setScoringType(ScoringType value) { scoringType = value; }
    virtual GameType getGameType() const { return gameType; }
    virtual void setGameType(GameType value) { gameType = value; }
    virtual int getMonth() const { return month; }
    virtual void setMonth(int value) { month = value; }
    virtual int getYear() const { return year; }
    virtual void setYear(int value) { year = value; }
    virtual int getDay() const { return day; }
    virtual void setDay(int value) { day = value; }
    virtual int getMonthSelect() const { return monthSelect; }
    virtual void setMonthSelect(int value) { monthSelect = value; }
    virtual int getYearSelect() const { return yearSelect; }
    virtual void setYearSelect(int value) { yearSelect = value; }
    virtual int getDaySelect() const { return daySelect; }
    virtual void setDaySelect(int value) { daySelect = value; }
    virtual std::string getCardFace() const { return cardFace; }
    virtual void setCardFace(std::string value) { cardFace = std::move(value); }
    virtual std::string getCardBack() const { return cardBack; }
    virtual void setCardBack(std::string value) { cardBack = std::move(value); }
    virtual std::string getBgTexture() const { return bgTexture; }
    virtual void setBgTexture(std::string value) { bgTexture = std::move(value); }
    virtual std::string getFlagMe() const { return flagMe; }
    virtual void setFlagMe(std::string value) { flagMe = std::move(value); }
    virtual std::string getFlagOpponent() const { return flagOpponent; }
    virtual void setFlagOpponent(std::string value) { flagOpponent = std::move(value); }
    virtual std::string getNameOpponent() const { return nameOpponent; }
    virtual void setNameOpponent(std::string value) { nameOpponent = std::move(value); }

    int getBestScoreSolitaire() const { return bestScoreSolitaire; }
    int getBestScoreVegas() const { return bestScoreVegas; }
    int getBestScoreSpider() const { return bestScoreSpider; }
    // Offers a score: it becomes the best only when greater than the best so far.
    void setBestScoreSolitaire(int score);
    void setBestScoreVegas(int score);
    void setBestScoreSpider(int score);

    // Writes the draw count, the scoring type and the Spider suit count to the store, so the
    // next start begins with them (the settings and suit dialogs call it on a choice). The
    // game type is not kept: every start begins with a Normal deal.
    void keepChoices();

    // Remembers the month of the first date ever learnt (year * 12 + month), once; a stored
    // month outside the known years reads as none and is replaced.
    void setFirstPlay();
    int getFirstPlay() const;
    // The years a date of today is taken from; a clock or a time service outside them is
    // wrong, and its date is not used.
    static constexpr int kEarliestYear = 2000;
    static constexpr int kLatestYear = 2200;
    static bool isKnownYear(int year);

    // The solved mark of the selected date.
    bool getStatusDaySelect() const;
    void setStatusDaySelect();
    // The store key of a day's solved mark: two-digit day, two-digit month, then the year.
    static std::string dayStatusKey(int day, int month, int year);
    // 1 for 1 January of the selected year up to 365 or 366 for 31 December.
    int getDayOfYear() const;
    static bool isLeapYear(int year);

    // Shows the message picture over the running scene for 2 seconds; the picture carries
    // the message itself.
    void displayError(std::string message);
    static constexpr int kMessageTag = 3000;

    // How many of each skin the art has, numbered from 1; a number outside falls back to
    // the default skin (face 1, back 1, background 3) with a logged line.
    static constexpr int kCardFaces = 2;
    static constexpr int kCardBacks = 3;
    static constexpr int kBackgrounds = 6;
    void setSkinCardFace(int skin);
    void setSkinCardBack(int skin);
    void setSkinBackground(int skin);
    int getSkinCardFace() const { return skinCardFace; }
    int getSkinCardBack() const { return skinCardBack; }
    int getSkinBackground() const { return skinBackground; }

    // Clearing the pause is announced with kPauseEndedEvent, so that what a dialog held
    // still (the score) catches up at once.
    static constexpr const char* kPauseEndedEvent = "game_pause_ended";
    void setGamePause(bool pause);
    bool isGamePause() const { return gamePause; }

  private:
    GameData();
    ~GameData() = default;
    void offerBest(int& best, const char* key, int score);

    bool gamePause = false;
    int skinCardFace = 1;
    int skinCardBack = 1;
    int skinBackground = 3;
    SolitaireKlondikeScene* theGame = nullptr;
    int map = 0;
    int dropCount = 1;
    int numberOfSuit = 1;
    ScoringType scoringType = ScoringType::Standard;
    GameType gameType = GameType::Normal;
    int month = 0;
    int year = 0;
    int day = 0;
    int monthSelect = 0;
    int yearSelect = 0;
    int daySelect = 0;
    std::string cardFace;
    std::string cardBack;
    std::string bgTexture;
    std::string flagMe;
    std::string flagOpponent;
    std::string nameOpponent = "Opponent";
    int bestScoreSpider = 0;
    int bestScoreSolitaire = 0;
    int bestScoreVegas = 0;
};
