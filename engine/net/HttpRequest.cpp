#include "engine/net/HttpRequest.h"

namespace engine {

void HttpRequest::setTimeouts(double connectSeconds, double totalSeconds) {
    connectTimeout_ = connectSeconds > 0 ? connectSeconds : kDefaultConnectTimeout;
    totalTimeout_ = totalSeconds > 0 ? totalSeconds : kDefaultTotalTimeout;
}

}  // namespace engine
