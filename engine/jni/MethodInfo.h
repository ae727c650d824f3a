#pragma once

#include <string>

namespace engine {

// A static method of the host activity found by a lookup, to be called through the host
// that found it.
struct MethodInfo {
    std::string className;
    std::string methodName;
    std::string signature;
    int methodID = -1;  // the host's own index of the method; -1 when the lookup failed

    // The number of parameters of a "(...)V" signature whose parameters are all Strings,
    // the only calls the hosts make; -1 for any other signature.
    int stringArguments() const;
};

}  // namespace engine
