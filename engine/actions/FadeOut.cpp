/*
 * Builds fades to opacity 0; reverse is a FadeIn to 255, not to the opacity the node had before.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace engine {

RefPtr<FadeOut> FadeOut::create(float duration) {
    return RefPtr<FadeOut>(new FadeOut(duration));
}
RefPtr<Action> FadeOut::clone() const {
    return create(getDuration());
}
RefPtr<Action> FadeOut::reverse() const {
    return FadeIn::create(getDuration());
}

}  // namespace engine
