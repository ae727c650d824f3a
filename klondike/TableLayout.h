#pragma once

#include "engine/core/Geometry.h"
#include "klondike/ColumnFan.h"

// Where the play screens put everything, in design points of the design in use: the
// portrait table of 960 x 1280, or the landscape one, whose cards are as large as the
// screen's height allows. Places across the table are counted in column steps, so that a
// layout is its columns' grid and a few fractions of a step.
struct TableLayout {
    bool landscape = false;
    engine::Size design{960, 1280};
    // The cards' and the empty-pile markers' scale against their art.
    float cardScale = 1;
    float markerScale = 1;

    // The columns: the first one's centre, the step between them, the centre of a column's
    // first card and how far down the next card lies, face down and face up.
    float columnX = 0;
    float columnStepX = 0;
    float columnY = 0;
    float faceDownStepY = 0;
    float faceUpStepY = 0;
    // The centre line of the row of piles above the columns.
    float topRowY = 0;

    // Klondike: the stock, the waste (one card, or the last three fanned to the right).
    engine::Vec2 stockPlace;
    float wasteX = 0;
    float fannedWasteX = 0;
    float fanStepX = 0;
    // Spider: the finished runs, the packets of the stock and where the deal comes from.
    float runPileX = 0;
    float runPileStepX = 0;
    float stockStepX = 0;
    engine::Vec2 dealStart;

    // The button bar's centre, shown and slid away, and its width against its art.
    engine::Vec2 barShown;
    engine::Vec2 barHidden;
    float barScaleX = 1;
    // A tap on the empty table between these heights shows or hides the bar.
    float barToggleMinY = 0;
    float barToggleMaxY = 0;

    static TableLayout klondike(engine::Size design, bool landscape);
    static TableLayout spider(engine::Size design, bool landscape);

    float columnCentreX(float column) const { return columnX + columnStepX * column; }
    // How the columns fan down this table.
    ColumnFan fan() const;
    // The centre y of the card in `place` of a column of `count` cards, `down` face down.
    float columnPlaceY(int place, int down, int count) const;
    // A place of the portrait screen's score line or match panels, kept at the same distance
    // from the top and spread over the width.
    engine::Vec2 topLine(engine::Vec2 portrait) const;
    // A place of the portrait art (dialogs, the win celebration) on this design: centred
    // across and scaled to fit the height.
    engine::Vec2 fromPortrait(engine::Vec2 portrait) const;
    // The scale that art takes.
    float portraitScale() const;
    // The background's centre and the scale that makes an image of `art` cover the design.
    engine::Vec2 centre() const { return {design.width / 2, design.height / 2}; }
    float coverScale(engine::Size art) const;
    // A place on the `from` layout's table taken to the same place on this one: the same
    // point of the column grid, of the top row or of a column's fan.
    engine::Vec2 carry(engine::Vec2 p, const TableLayout& from) const;
    // A point of the `from` design at the same spot of the screen on this one (the finger
    // stays where it is while the window changes shape).
    engine::Vec2 follow(engine::Vec2 p, const TableLayout& from) const;
};
