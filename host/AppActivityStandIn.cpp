#include "host/AppActivityStandIn.h"

#include "engine/jni/HostMethods.h"

void AppActivityStandIn::install() {
    using engine::HostMethods;
    struct Method {
        const char* name;
        const char* signature;
    };
    const Method methods[] = {{"showAd", "()V"},
                              {"hideAd", "()V"},
                              {"showFULL", "()V"},
                              {"sendScreen", "(Ljava/lang/String;)V"}};
    for (const auto& method : methods) {
        if (HostMethods::isRegistered(kClassName, method.name, method.signature)) continue;
        // The engine records and logs the call; a desktop host has nothing more to do.
        HostMethods::registerStaticMethod(kClassName, method.name, method.signature, nullptr);
    }
}
