/*
 * Computes where cards, markers and the button bar stand for the two games, and converts points
 * between layouts. Portrait tables use fixed numbers on the default 960 x 1280 design, while
 * landscape ones start from a grid sized by landscapeGrid and express the portrait places as
 * fractions of a column step. The conversions rely on that shared grid: carry keeps a point's
 * position among the cards, while follow and topLine work from the design's size alone.
 */
#include "klondike/TableLayout.h"

#include <algorithm>

#include "screens/PortraitFit.h"
#include "sprites/BlankCard.h"
#include "sprites/Trump.h"

namespace {

constexpr engine::Size kPortrait{960, 1280};
// Room for the score line above the top row.
constexpr float kScoreLineRoom = 80;
constexpr float kBarY = 50;

// What the two games' landscape tables share: a card as tall as `cardsHigh` cards fit in
// the height and a grid of `columns` as wide as the width allows.
TableLayout landscapeGrid(engine::Size design, int columns, float cardsHigh, float gapX,
                          float downShare, float upShare) {
    TableLayout l;
    l.landscape = true;
    l.design = design;
    const float byHeight = design.height / (cardsHigh * Trump::kCellHeight);
    // Allows for more than the grid itself: 7 columns at 1.1 reserve 8.7 card widths while the
    // cards span 6 x 1.1 + 1 = 7.6, which leaves at least 0.55 of a card free on either side.
    const float byWidth = design.width / ((columns * gapX + 1) * Trump::kCellWidth);
    l.cardScale = std::min(byHeight, byWidth);
    const float cardW = Trump::kCellWidth * l.cardScale;
    const float cardH = Trump::kCellHeight * l.cardScale;
    l.columnStepX = cardW * gapX;
    // Centres the grid: the first of 7 columns lies 3 steps left of the middle, the first of 10
    // lies 4.5 steps left.
    l.columnX = design.width / 2 - l.columnStepX * static_cast<float>(columns - 1) / 2;
    l.topRowY = design.height - kScoreLineRoom - cardH / 2;
    // Both heights are card centres, so one card height down would make the edges touch; the extra
    // 0.08 is the gap between them.
    l.columnY = l.topRowY - cardH - cardH * 0.08f;
    l.faceDownStepY = cardH * downShare;
    l.faceUpStepY = cardH * upShare;
    l.barShown = {design.width / 2, kBarY};
    l.barHidden = {design.width / 2, -kBarY};
    l.barScaleX = design.width / kPortrait.width;
    const float k = design.height / kPortrait.height;
    // The portrait band scaled by height: on a design 640 high, k is 0.5 and the band runs from
    // 128 to 320.
    l.barToggleMinY = 256 * k;
    l.barToggleMaxY = 640 * k;
    return l;
}

void portraitBar(TableLayout& l) {
    l.barShown = {480, kBarY};
    l.barHidden = {480, -kBarY};
    l.barToggleMinY = 256;
    l.barToggleMaxY = 640;
}

}  // namespace

// In portrait the design argument is not read, and the layout keeps its 960 x 1280 default.
TableLayout TableLayout::klondike(engine::Size design, bool landscape) {
    TableLayout l;
    if (landscape) {
        l = landscapeGrid(design, 7, 3.94f, 1.1f, 0.1f, 0.25f);
        l.markerScale = BlankCard::kScale * l.cardScale;
    } else {
        l.markerScale = BlankCard::kScale;
        l.columnX = 180;
        l.columnStepX = 100;
        l.columnY = 850;
        l.faceDownStepY = 20;
        l.faceUpStepY = 50;
        l.topRowY = 1010;
        portraitBar(l);
    }
    if (!landscape) {
        l.stockPlace = {780, 1010};
        l.wasteX = 650;
        l.fannedWasteX = 620;
        l.fanStepX = 30;
        return l;
    }
    // The portrait table's places in column steps.
    l.stockPlace = {l.columnCentreX(6), l.topRowY};
    // Taken from the portrait numbers, where columns start at 180 and step by 100: (650 - 180) /
    // 100 = 4.7, and 620 gives 4.4 in the same way.
    l.wasteX = l.columnCentreX(4.7f);
    l.fannedWasteX = l.columnCentreX(4.4f);
    l.fanStepX = l.columnStepX * 0.3f;
    return l;
}

TableLayout TableLayout::spider(engine::Size design, bool landscape) {
    TableLayout l;
    if (landscape) {
        l = landscapeGrid(design, 10, 4.7f, 1.08f, 0.1f, 0.25f);
        l.markerScale = l.cardScale;
    } else {
        // The portrait table's cards are smaller than their art, their markers as large.
        l.cardScale = 0.7f;
        l.markerScale = 0.7f;
        l.columnX = 165;
        l.columnStepX = 70;
        l.columnY = 920;
        l.faceDownStepY = 14;
        l.faceUpStepY = 35;
        l.topRowY = 1040;
        portraitBar(l);
    }
    if (!landscape) {
        l.runPileX = 180;
        l.runPileStepX = 50;
        l.stockStepX = 35;
        l.dealStart = {760, 1040};
        return l;
    }
    // The portrait places again, from a first column at 165 and a step of 70: 180 lies 15 / 70 of
    // a step in, and the deal's start at 760 lies 8.5 steps in.
    l.runPileX = l.columnCentreX(15.0f / 70);
    l.runPileStepX = l.columnStepX * (50.0f / 70);
    l.stockStepX = l.columnStepX * 0.5f;
    l.dealStart = {l.columnCentreX(8.5f), l.topRowY};
    return l;
}

ColumnFan TableLayout::fan() const {
    return ColumnFan(columnY, faceDownStepY, faceUpStepY, Trump::kCellHeight * cardScale);
}

float TableLayout::columnPlaceY(int place, int down, int count) const {
    return fan().placeY(place, down, count);
}

// A portrait y of 1200 is 80 below the top and stays 80 below it at any height; an x of 480 stays
// in the middle.
engine::Vec2 TableLayout::topLine(engine::Vec2 portrait) const {
    return {portrait.x * design.width / kPortrait.width,
            design.height - (kPortrait.height - portrait.y)};
}

float TableLayout::portraitScale() const {
    return PortraitFit::scale(design);
}

engine::Vec2 TableLayout::fromPortrait(engine::Vec2 portrait) const {
    return PortraitFit::origin(design) + portrait * portraitScale();
}

float TableLayout::coverScale(engine::Size art) const {
    if (art.width <= 0 || art.height <= 0) return 1;
    // The larger ratio fills both directions and lets the art overhang in the other one; the
    // smaller would leave bare strips.
    return std::max(design.width / art.width, design.height / art.height);
}

engine::Vec2 TableLayout::carry(engine::Vec2 p, const TableLayout& from) const {
    if (p.x < 0 && p.y < 0) return p;  // off the table, where hidden cards wait
    // May be a fraction, so a card caught between columns stays between them: x 230 on the
    // portrait Klondike table is column 0.5. The source layout needs a step other than zero.
    const float column = (p.x - from.columnX) / from.columnStepX;
    const float x = columnCentreX(column);
    // One factor serves face-up and face-down cards alike, because the face-down step is 0.4 of
    // the face-up step in all four tables (20 / 50, 14 / 35, 0.1 / 0.25).
    const float rowScale = faceUpStepY / from.faceUpStepY;
    // Between the column tops and the top row, nearer the row counts as the row.
    if (p.y > (from.columnY + from.topRowY) / 2)
        return {x, topRowY + (p.y - from.topRowY) * rowScale};
    return {x, columnY - (from.columnY - p.y) * rowScale};
}

// Keeps the fraction of width and height and ignores the cards, so unlike carry it may end over a
// different column.
engine::Vec2 TableLayout::follow(engine::Vec2 p, const TableLayout& from) const {
    return {p.x / from.design.width * design.width, p.y / from.design.height * design.height};
}
