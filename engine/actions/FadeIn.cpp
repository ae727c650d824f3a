/*
 * Builds fades to full opacity; reverse gives a FadeOut of the same duration, whatever opacity the
 * node started from.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace engine {

RefPtr<FadeIn> FadeIn::create(float duration) {
    return RefPtr<FadeIn>(new FadeIn(duration));
}
RefPtr<Action> FadeIn::clone() const {
    return create(getDuration());
}
RefPtr<Action> FadeIn::reverse() const {
    return FadeOut::create(getDuration());
}

}  // namespace engine
