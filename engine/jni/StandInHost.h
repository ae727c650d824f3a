#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/jni/Host.h"

namespace engine {

// The host where there is no Java VM: handlers registered for exact (class path, method
// name, JNI signature) triples. Every call is logged at debug level and recorded
// ("showFULL", "sendScreen:Solitaire") so that tests and the driver see what the game
// asked of its host.
class StandInHost : public Host {
  public:
    // The handler gets the call's string arguments (none for "()V").
    using Handler = std::function<void(const std::vector<std::string>& args)>;

    // Registering a triple again replaces its handler; a null handler only records.
    void registerStaticMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature, Handler handler);
    bool isRegistered(const std::string& className, const std::string& methodName,
                      const std::string& signature) const;

    bool getStaticMethodInfo(MethodInfo& info, const char* className, const char* methodName,
                             const char* signature) override;
    void callStaticVoidMethod(const MethodInfo& info,
                              const std::vector<std::string>& args) override;
    std::vector<std::string> takeRecordedCalls() override;

  private:
    struct Method {
        std::string className;
        std::string methodName;
        std::string signature;
        Handler handler;
    };
    int find(const std::string& className, const std::string& methodName,
             const std::string& signature) const;

    // Calls may come from any thread, as they may on a phone.
    mutable std::mutex mutex_;
    std::vector<Method> methods_;
    std::vector<std::string> recorded_;
};

}  // namespace engine
