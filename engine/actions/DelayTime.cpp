/*
 * Creates waits that differ only in their duration, so clone and reverse both build an equal new
 * one.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

RefPtr<DelayTime> DelayTime::create(float duration) {
    return RefPtr<DelayTime>(new DelayTime(duration));
}

RefPtr<Action> DelayTime::clone() const {
    return create(getDuration());
}
RefPtr<Action> DelayTime::reverse() const {
    return create(getDuration());
}

}  // namespace engine
