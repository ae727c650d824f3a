#include "host/AdMob.h"

#include "engine/jni/HostMethods.h"
#include "host/AppActivityStandIn.h"

const char* AppActivityClassName = AppActivityStandIn::kClassName;

void AdMob::callVoid(const char* method) {
    AppActivityStandIn::install();
    engine::MethodInfo info;
    if (!engine::HostMethods::getStaticMethodInfo(info, AppActivityClassName, method, "()V"))
        return;
    engine::HostMethods::callStaticVoidMethod(info);
}

void AdMob::showBanner() {
    callVoid("showAd");
}

void AdMob::hideBanner() {
    callVoid("hideAd");
}

void AdMob::showFullStart() {
    callVoid("showFULL");
}

void AdMob::showFullGame() {
    callVoid("showFULL");
}

void AdMob::sendScreen(const std::string& screenName) {
    AppActivityStandIn::install();
    engine::MethodInfo info;
    if (!engine::HostMethods::getStaticMethodInfo(info, AppActivityClassName, "sendScreen",
                                                  "(Ljava/lang/String;)V"))
        return;
    engine::HostMethods::callStaticVoidMethod(info, screenName);
}
