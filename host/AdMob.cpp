/*
 * Passes advertisement and screen-name requests to static methods of the host activity, looking
 * each method up by name and signature at every call and returning quietly when the lookup fails.
 */
#include "host/AdMob.h"

#include "engine/jni/HostMethods.h"

// The Java class of our Android app (android/), on phones and for the desktop stand-in.
const char* AppActivityClassName = "org/solitaire/AppActivity";

void AdMob::callVoid(const char* method) {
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

// Reaches the same host method as showFullStart, so the host cannot tell the two apart.
void AdMob::showFullGame() {
    callVoid("showFULL");
}

void AdMob::sendScreen(const std::string& screenName) {
    engine::MethodInfo info;
    // The signature takes one Java string, which callVoid's "()V" cannot match.
    if (!engine::HostMethods::getStaticMethodInfo(info, AppActivityClassName, "sendScreen",
                                                  "(Ljava/lang/String;)V"))
        return;
    engine::HostMethods::callStaticVoidMethod(info, screenName);
}
