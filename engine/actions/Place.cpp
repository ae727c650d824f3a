/*
 * Sets the node's position in one step; the earlier place is not stored, so reverse puts it at the
 * same position again.
 */
#include "engine/actions/Place.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<Place> Place::create(const Vec2& position) {
    return RefPtr<Place>(new Place(position));
}
void Place::execute() {
    getTarget()->setPosition(position_);
}
RefPtr<Action> Place::clone() const {
    return create(position_);
}
RefPtr<Action> Place::reverse() const {
    return create(position_);
}

}  // namespace engine
