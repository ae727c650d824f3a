/*
 * Plays one found hint by passing the call on to the listed sprites.
 */
#include "cards/TrumpHint.h"

void TrumpHint::hint() {
    for (Trump* card : cards) card->runActionHint();
    for (BlankCard* blank : blanks) blank->runActionHint();
}
