#pragma once

#include <string>
#include <vector>

#include "cards/TrumpData.h"
#include "engine/core/RefVector.h"

// Makes the 52 cards of one Klondike deal in the order the table lays them out: the first
// 28 to the tableau columns, the other 24 to the stock (its top card last). A normal game is
// the deal of a deal number; a daily or match game reads a winnable-deal file.
class TrumpModel {
  public:
    static constexpr int kDeckSize = 52;

    // The deal, or an empty list when a deal file is missing or unusable; lastError() then
    // says why (the reason is also logged, naming the file). A shuffled deal never fails.
    engine::RefVector<TrumpData> dealFull();
    const std::string& lastError() const { return error; }
    // The deal number of the last random deal (see DealNumber); 0 for a deal file.
    long dealNumber() const { return number; }

    // Appends the card lines of the file (found through the search paths) to `lines`: the
    // text split at line feeds, keeping only lines of two characters or more.
    void readFile(const std::string& fileName, std::vector<std::string>& lines);

    // 0 to n - 1 from the run's generator, every value equally likely.
    static int getRandom(int n);

    // Value 1 to 13, each in suit order 1, 0, 2, 3: index 0 is the ace of suit 1, index 51
    // the king of suit 3. Deal files name cards by this index. All face down.
    static engine::RefVector<TrumpData> orderedDeck();
    static int deckIndex(int suit, int value);
    // "winablegames/solitaire%d.txt"
    static std::string dealFileName(int number);
    // The leading decimal number of a card line after optional spaces, or -1 if there is none.
    static int leadingIndex(const std::string& line);

    // The deal file number of the selected date: its day of the year less 91 (1 April of a
    // common year is file 0).
    static int dailyFileNumber();
    // Whether the file can be dealt, read and checked exactly as dealFull() would; when not,
    // `problem` names the file and says why. Logs nothing.
    static bool checkDealFile(const std::string& fileName, std::string& problem);

  private:
    engine::RefVector<TrumpData> dealNumbered(const engine::RefVector<TrumpData>& deck);
    engine::RefVector<TrumpData> dealFromFile(const engine::RefVector<TrumpData>& deck);
    bool pickCards(const std::vector<std::string>& lines, std::vector<int>& indices);
    engine::RefVector<TrumpData> fail(const std::string& fileName, const std::string& reason);
    static int fileNumber();

    std::string error;
    long number = 0;
};
