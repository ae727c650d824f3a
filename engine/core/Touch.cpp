/*
 * Keeps a touch's places: all three start equal, so the delta is zero until moveTo shifts the
 * current one into the previous.
 */
#include "engine/core/Touch.h"

namespace engine {

RefPtr<Touch> Touch::create(int id, Vec2 location) {
    return RefPtr<Touch>(new Touch(id, location));
}

Touch::Touch(int id, Vec2 location)
    : id_(id), start_(location), previous_(location), location_(location) {}

void Touch::moveTo(Vec2 location) {
    previous_ = location_;
    location_ = location;
}

}  // namespace engine
