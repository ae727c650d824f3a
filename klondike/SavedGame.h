#pragma once

#include <optional>
#include <string>
#include <vector>

// A game in progress as it is kept in the store folder, one file per kind of game
// (klondike-game.json, spider-game.json; a daily game is a Klondike game): the settings it
// was dealt with, the counters, and every card with its place now and its whole undo
// history. Plain data: reading checks the document's shape and ranges; whether the table it
// describes can be played is SavedGameCheck's to say.
class SavedGame {
  public:
    enum class Kind { Klondike, Spider };
    // A file of another version is not read: it is set aside like a damaged one.
    static constexpr int kVersion = 1;

    struct Place {
        int pile = 0;
        int place = 0;
        bool down = true;
        bool operator==(const Place&) const = default;
    };
    // One undo snapshot of a card: where it lay and where it stood on the table.
    struct Step {
        Place at;
        double x = 0;
        double y = 0;
        bool operator==(const Step&) const = default;
    };
    struct Card {
        int suit = 0;
        int value = 1;
        Place now;
        std::vector<Step> history;  // oldest first; every card has as many steps
        bool operator==(const Card&) const = default;
    };

    Kind kind = Kind::Klondike;
    int gameType = 0;     // GameData::GameType: Normal, Replay or Daily
    int dropCount = 1;    // 1 or 3
    int scoringType = 1;  // GameData::ScoringType
    int suits = 1;        // 1, 2 or 4
    // The date of a daily game (its selected date); 0 otherwise.
    int dailyYear = 0;
    int dailyMonth = 0;
    int dailyDay = 0;
    int score = 0;
    int moves = 0;
    int penalty = 0;  // what the hints have cost so far (zero or less)
    double timePlay = 0;
    // The deal number of a Klondike deal made from one (see DealNumber), 0 for a deal file
    // and in files written before deal numbers; `winnable` when the deal was one proved
    // winnable for "Winnable deals only" (the table marks it so).
    long dealNumber = 0;
    bool winnable = false;
    // In the table's creation order, which is the order of the deal.
    std::vector<Card> cards;

    bool operator==(const SavedGame&) const = default;

    std::string toJson() const;
    // The game of the text; none, with `error` saying why, when the text is not a saved game
    // of this version or a value lies outside what the game can have.
    static std::optional<SavedGame> fromJson(const std::string& text, std::string& error);

    static const char* kindName(Kind kind);
    // <store folder>/klondike-game.json or spider-game.json
    static std::string path(Kind kind);

    // Written the store's durable way (temporary file, sync, rename): a kill at any moment
    // leaves the old file or the new one. False when it could not be written.
    bool write() const;
    // The kept game of that kind. None when there is none; a file that cannot be read (or is
    // of another kind) is set aside as <file>.damaged-<n> and logged.
    static std::optional<SavedGame> load(Kind kind);
    // Sets the file aside, logging why: a table that could not be played.
    static void setAside(Kind kind, const std::string& reason);
    // The game is over (won or given up); nothing is kept for it.
    static void remove(Kind kind);
};
