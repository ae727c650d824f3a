/*
 * Shows the target node when executed; the reverse is a Hide, and a clone is just another Show.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/core/Node.h"

namespace engine {

RefPtr<Show> Show::create() {
    return RefPtr<Show>(new Show());
}
void Show::execute() {
    getTarget()->setVisible(true);
}
RefPtr<Action> Show::clone() const {
    return create();
}
RefPtr<Action> Show::reverse() const {
    return Hide::create();
}

}  // namespace engine
