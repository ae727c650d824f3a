/*
 * Spreads a column by fixed steps, all scaled by one shared factor when the last card would
 * otherwise sit too low.
 */
#include "klondike/ColumnFan.h"

#include <algorithm>

float ColumnFan::squeeze(int down, int count) const {
    // A column of n cards has n - 1 steps between them: with down = count = 5 only 4 short steps
    // are counted, and no long one.
    const int shownDown = std::min(down, count - 1);
    const float reach = downStep * static_cast<float>(std::max(shownDown, 0)) +
                        upStep * static_cast<float>(std::max(count - 1 - shownDown, 0));
    const float room = topY - lowestY;
    return reach > room ? room / reach : 1.0f;
}

float ColumnFan::placeY(int place, int down, int count) const {
    const float k = squeeze(down, count);
    const float stepDown = downStep * k;
    const float stepUp = upStep * k;
    if (place < down) return topY - stepDown * static_cast<float>(place);
    return topY - stepDown * static_cast<float>(down) - stepUp * static_cast<float>(place - down);
}
