/*
 * Adds a glow sprite to its owner and switches it on for a limited time.
 */
#include "sprites/Highlight.h"

#include "engine/actions/Actions.h"

engine::Sprite* Highlight::attach(engine::Node* owner, engine::Vec2 centre) {
    auto glow = engine::Sprite::create(kImage);
    glow->setPosition(centre);
    glow->setVisible(false);
    owner->addChild(glow, kZOrder);
    // The owner's child list keeps the glow alive after the local reference ends.
    return glow.get();
}

void Highlight::flash(engine::Sprite* glow) {
    glow->setVisible(true);
    glow->runAction(
        engine::Sequence::create({engine::DelayTime::create(kShowTime),
                                  engine::CallFunc::create([glow] { glow->setVisible(false); })}));
}

void Highlight::hide(engine::Sprite* glow) {
    if (!glow) return;
    // Also cancels the pending hide, which could otherwise cut a later flash short.
    glow->stopAllActions();
    glow->setVisible(false);
}
