#pragma once

#include <string>
#include <vector>

#include "engine/jni/MethodInfo.h"

namespace engine {

// What answers the game's calls to static methods of its host activity: the Java VM on a
// phone (JniHost), a stand-in on the desktop and in headless runs (StandInHost). The
// program installs one at start through HostMethods.
class Host {
  public:
    virtual ~Host() = default;

    // Fills `info` and returns true when the class has a static method of that name and
    // JNI signature; otherwise returns false and nothing is left to clean up.
    virtual bool getStaticMethodInfo(MethodInfo& info, const char* className,
                                     const char* methodName, const char* signature) = 0;
    // Calls a method this host found, with the call's String arguments in order (none for
    // "()V"). A call that does not fit the method's signature is skipped.
    virtual void callStaticVoidMethod(const MethodInfo& info,
                                      const std::vector<std::string>& args) = 0;
    // The calls made since the last take, oldest first, for a host that keeps a record (the
    // stand-in); a real host keeps none.
    virtual std::vector<std::string> takeRecordedCalls() { return {}; }
};

}  // namespace engine
