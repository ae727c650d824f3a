#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/jni/Host.h"
#include "engine/jni/MethodInfo.h"

namespace engine {

// The game's lookup and call of static methods of its host activity. The game never picks
// the host: the program installs one at start (the Java VM's where there is one, a
// stand-in elsewhere) and every lookup and call goes to it. With no host installed every
// lookup fails, so every call is skipped.
class HostMethods {
  public:
    // Replaces the installed host; calls in progress finish on the old one.
    static void install(std::shared_ptr<Host> host);
    static std::shared_ptr<Host> installed();

    static bool getStaticMethodInfo(MethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static void callStaticVoidMethod(const MethodInfo& info);
    static void callStaticVoidMethod(const MethodInfo& info, const std::string& arg);

    // The installed host's record of the calls since the last take, oldest first (empty
    // for a host that keeps none).
    static std::vector<std::string> takeRecordedCalls();
    // Uninstalls the host (tests).
    static void reset();
};

}  // namespace engine
