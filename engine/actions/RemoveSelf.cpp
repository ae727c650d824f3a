/*
 * Takes the target out of its parent when executed; the action does not remember the parent, so
 * reverse is another removal with the same clean-up choice.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return RefPtr<RemoveSelf>(new RemoveSelf(cleanup));
}

void RemoveSelf::execute() {
    getTarget()->removeFromParentAndCleanup(cleanup_);
}
RefPtr<Action> RemoveSelf::clone() const {
    return create(cleanup_);
}
RefPtr<Action> RemoveSelf::reverse() const {
    return create(cleanup_);
}

}  // namespace engine
