#pragma once

#include <string>
#include <string_view>

// A table that a stored winning line can be played on, one player action at a time. The
// rule checker beside it is one; an adapter over the game's own table model is another,
// so the same lines can be replayed through both.
class ReplayTable {
  public:
    virtual ~ReplayTable() = default;

    // Each returns false when the game would refuse the action.
    virtual bool draw() = 0;                             // tap on the stock
    virtual bool recycle() = 0;                          // tap on the empty stock
    virtual bool move(int from, int to, int count) = 0;  // drag `count` cards
    virtual int foundationCards() const = 0;
};

struct ReplayOutcome {
    bool accepted = false;    // every action was allowed
    int foundationCards = 0;  // at the end (or where it stopped)
    std::string error;        // the refused or unreadable line
};

// Plays a line in the stored text format: "draw", "recycle" or "move FROM TO N", one a
// line, blank lines skipped.
ReplayOutcome replayText(ReplayTable& table, std::string_view text);
