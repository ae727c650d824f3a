#include "host/AppActivityStandIn.h"

#include <memory>

#include "engine/jni/HostMethods.h"
#include "engine/jni/StandInHost.h"
#include "host/AdMob.h"

void AppActivityStandIn::install() {
    struct Method {
        const char* name;
        const char* signature;
    };
    const Method methods[] = {{"showAd", "()V"},
                              {"hideAd", "()V"},
                              {"showFULL", "()V"},
                              {"sendScreen", "(Ljava/lang/String;)V"}};
    auto host = std::make_shared<engine::StandInHost>();
    // The engine records and logs each call; a desktop host has nothing more to do.
    for (const auto& method : methods)
        host->registerStaticMethod(AppActivityClassName, method.name, method.signature, nullptr);
    engine::HostMethods::install(host);
}
