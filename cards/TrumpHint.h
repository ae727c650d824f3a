#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "sprites/BlankCard.h"
#include "sprites/Trump.h"

// One hint found by a play screen's search: the cards to pulse and the empty pile places to
// light up. The search fills the two lists directly.
class TrumpHint : public engine::Ref {
  public:
    static engine::RefPtr<TrumpHint> create() { return engine::RefPtr<TrumpHint>(new TrumpHint()); }

    // Pulses every card, then lights every marker, each in list order.
    void hint();

    engine::RefVector<Trump> cards;
    engine::RefVector<BlankCard> blanks;
};
