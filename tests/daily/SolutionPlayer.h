#pragma once

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Geometry.h"
#include "klondike/SolitaireKlondikeScene.h"

namespace dailytest {

// One line of a stored solution: "draw", "recycle" or "move FROM TO N" in the table's pile
// numbers.
struct SolutionStep {
    enum class Kind { Draw, Recycle, Move };
    Kind kind = Kind::Draw;
    int from = 0;
    int to = 0;
    int count = 0;
    std::string line;
};

// Plays a stored draw-one solution on a real Klondike play screen the way a player would:
// taps on the stock, taps that send a card to its foundation, drags onto columns, at the
// places where the table shows the cards; or with the keys alone: the ring moved with Tab
// and the arrows, Enter to pick up and to drop. After every step it lets the cards come to
// rest and checks that the table moved as the line says, so a failure names the step.
class SolutionPlayer {
  public:
    enum class Input { Touch, Keys };

    SolutionPlayer(engine::HeadlessRunner& runner, SolitaireKlondikeScene* game,
                   Input input = Input::Touch);

    // The lines of a solution file found through the search paths; empty when it is missing
    // or a line cannot be read (`problem` says which).
    static std::vector<SolutionStep> read(const std::string& fileName, std::string& problem);

    // False at the first step that did not do what its line says.
    bool play(const std::vector<SolutionStep>& steps, std::string& problem);
    bool isWon() const;

  private:
    void perform(const SolutionStep& step);
    void moveCards(const SolutionStep& step);
    void performByKeys(const SolutionStep& step);
    void key(int code);
    // Brings the ring to a pile (and in a column to the card at `place`, unless it is -1)
    // with the keys.
    void focus(int pile, int place);
    bool check(const SolutionStep& step, const std::vector<size_t>& before,
               std::string& problem) const;
    void settle();
    void declineAutoComplete();
    void drag(engine::Vec2 from, engine::Vec2 to);
    std::vector<size_t> pileSizes() const;
    // Where a finger takes the n-th card from the top of a pile (n = 1: the top card).
    engine::Vec2 grabPoint(int pile, int fromTop) const;
    // Where the bottom card of a carried group must land to be dropped on `pile`.
    engine::Vec2 landingPoint(int pile) const;
    size_t pileSize(int pile) const;

    engine::HeadlessRunner& runner;
    SolitaireKlondikeScene* game;
    Input input;
};

}  // namespace dailytest
