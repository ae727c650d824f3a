/*
 * Makes the target invisible in execute, which needs a target to be set, and reverses into Show.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/core/Node.h"

namespace engine {

RefPtr<Hide> Hide::create() {
    return RefPtr<Hide>(new Hide());
}
void Hide::execute() {
    getTarget()->setVisible(false);
}
RefPtr<Action> Hide::clone() const {
    return create();
}
RefPtr<Action> Hide::reverse() const {
    return Show::create();
}

}  // namespace engine
