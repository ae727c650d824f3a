#pragma once

#include <string>

#include "klondike/SavedGame.h"

// Whether a kept game is a table the game could have left: the deck of its kind and suit
// count with every card once (a numbered deal's in that number's order), and, now and at
// every step of its undo history, piles the rules can build (places 0 to n - 1, face-down
// cards only under the face-up ones of a column or in the stock, foundations and finished
// runs of one suit in order, column runs in sequence, stock packets whole). Now, besides, no
// column ends face down and the game is not won. A game that fails is never laid out: undo
// could otherwise lead into a table that does not play.
class SavedGameCheck {
  public:
    // True for a playable table; otherwise false and `why` names the first fault found.
    static bool isPlayable(const SavedGame& game, std::string& why);
};
