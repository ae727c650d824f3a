/*
 * Stores a request's two time-outs, turning negative ones into 0, which means unset.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

void HttpRequest::setTimeouts(double connectSeconds, double totalSeconds) {
    connectTimeout_ = connectSeconds > 0 ? connectSeconds : 0;
    totalTimeout_ = totalSeconds > 0 ? totalSeconds : 0;
}

}  // namespace engine
