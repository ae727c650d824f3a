#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Lookup and call of static methods of the host activity. On a phone these are JNI calls
// into Java; on the desktop a stand-in answers: handlers registered for exact
// (class path, method name, JNI signature) triples. Every call made through a handler is
// recorded ("showFULL", "sendScreen:Solitaire") so that tests and the driver can see what
// the game asked of its host.
struct MethodInfo {
    std::string className;
    std::string methodName;
    std::string signature;
    int methodID = -1;  // index of the registered handler; -1 when the lookup failed
};

class HostMethods {
  public:
    // The handler gets the call's string arguments (none for "()V").
    using Handler = std::function<void(const std::vector<std::string>& args)>;

    static void registerStaticMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, Handler handler);
    static bool isRegistered(const std::string& className, const std::string& methodName,
                             const std::string& signature);
    static bool getStaticMethodInfo(MethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static void callStaticVoidMethod(const MethodInfo& info);
    static void callStaticVoidMethod(const MethodInfo& info, const std::string& arg);

    // The calls made since the last take, oldest first, then forgets them.
    static std::vector<std::string> takeRecordedCalls();
    // Forgets every handler and every recorded call (tests).
    static void reset();

  private:
    static void call(const MethodInfo& info, const std::vector<std::string>& args);
};

}  // namespace engine
