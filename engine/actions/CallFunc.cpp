/*
 * Calls a stored std::function when the action executes; an empty one is skipped, since calling it
 * would throw std::bad_function_call.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> function) {
    return RefPtr<CallFunc>(new CallFunc(std::move(function)));
}

void CallFunc::execute() {
    if (function_) function_();
}

RefPtr<Action> CallFunc::clone() const {
    return create(function_);
}
RefPtr<Action> CallFunc::reverse() const {
    return create(function_);
}

}  // namespace engine
