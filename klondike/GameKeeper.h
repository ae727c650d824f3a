#pragma once

#include <optional>
#include <string>

#include "engine/core/RefVector.h"
#include "klondike/SavedGame.h"
#include "sprites/Trump.h"

class SolitaireKlondikeScene;

// Keeps a play screen's game for later and counts it in the statistics. Each play screen
// (Klondike or Spider) has one; the screen calls tick() every frame and keepNow() when it
// leaves, and the application calls keepNow() on the running screen when it goes to the
// background or closes.
//
// - A fresh deal takes over its kind's file: a game kept there and not finished was given
//   up, and counts as lost in its own mode.
// - Each time the table comes to rest after a move (or a hint's charge), the game is
//   written whole: settings, counters, every card's place and undo history; a game with no
//   move yet is not written. The first such rest counts the game as played.
// - A win is counted and the file removed: a won game is not resumed.
// - Only the screen that dealt (or resumed) the game of its kind last writes that file: a
//   screen fading out after New Game must not bring back the game just given up.
//
// A resumed game is laid out from the file only after SavedGameCheck has found it playable
// now and at every undo step; one that is not is set aside and a fresh deal is made.
class GameKeeper {
  public:
    explicit GameKeeper(SolitaireKlondikeScene& screen);
    ~GameKeeper();
    GameKeeper(const GameKeeper&) = delete;
    GameKeeper& operator=(const GameKeeper&) = delete;

    // The screen continues `game` instead of dealing. The store's settings (scoring, suits,
    // game type, the daily date) take the game's at once, so the screen is built for it; the
    // draw count setting stays for the next deal, the table draws as the game did.
    void resumeWith(SavedGame game);
    // Lays out the game given to resumeWith at rest, counters and clock included. False when
    // there is none, or when its table cannot be played: the file is then set aside and
    // logged, and the game type is Normal for the fresh deal the screen makes instead.
    bool restore();
    void tick();
    // Writes the game as it stands; while cards move, as it stood at its last rest with the
    // clock of now.
    void keepNow();

    // The mode of the game in the statistics ("" before the deal).
    std::string statsMode() const;

  private:
    const engine::RefVector<Trump>* cards() const;
    engine::RefVector<Trump>& row(int pile) const;
    int pileCount() const;
    SavedGame::Kind kind() const;
    bool atRest() const;
    bool owns() const;
    SavedGame capture() const;
    bool layOut(const SavedGame& game, std::string& why);
    void showCounters();
    void takeOverSlot();
    void keepAtRest();
    void writeRest() const;
    void countPlayed();
    void takeWin();

    SolitaireKlondikeScene& screen;
    std::optional<SavedGame> pending;
    // The settings the game was dealt with (only those fields are used).
    SavedGame mode;
    std::optional<SavedGame> lastRest;
    bool started = false;
    bool countedPlayed = false;
    bool winTaken = false;
    int keptMoves = 0;
    int keptPenalty = 0;
};
