/*
 * Counts String parameters by stripping their type names off the front of a signature.
 */
#include "engine/jni/MethodInfo.h"

#include <string_view>

namespace engine {

int MethodInfo::stringArguments() const {
    constexpr std::string_view kString = "Ljava/lang/String;";
    std::string_view rest = signature;
    if (rest.empty() || rest.front() != '(') return -1;
    rest.remove_prefix(1);
    int count = 0;
    while (rest.substr(0, kString.size()) == kString) {
        rest.remove_prefix(kString.size());
        ++count;
    }
    // "(Ljava/lang/String;I)V" leaves "I)V" and so gives -1.
    return rest == ")V" ? count : -1;
}

}  // namespace engine
