#pragma once

// How a column of cards fans down the table on both play screens: face-down cards overlap
// more than face-up ones, and a column too tall for the table closes up, its face-down and
// face-up steps alike and no more than needed, so that its last card lies wholly above the
// button bar, where a tap still reaches it. A column short enough keeps the full steps.
class ColumnFan {
  public:
    // The top edge of the play screens' button bar, in design points.
    static constexpr float kBarTop = 110;

    // `top` is the centre of the card in place 0; `cardHeight` the card's drawn height.
    constexpr ColumnFan(float top, float stepDown, float stepUp, float cardHeight)
        : topY(top), downStep(stepDown), upStep(stepUp), lowestY(kBarTop + cardHeight / 2) {}

    // The centre y of the card in `place` of a column of `count` cards whose first `down`
    // are face down.
    float placeY(int place, int down, int count) const;

  private:
    // 1 for a column that fits, less for one that must close up.
    float squeeze(int down, int count) const;

    float topY;
    float downStep;
    float upStep;
    // The lowest centre the last card may have.
    float lowestY;
};
