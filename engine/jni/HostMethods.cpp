#include "engine/jni/HostMethods.h"

#include "engine/log/Log.h"

namespace engine {

namespace {

struct Method {
    std::string className;
    std::string methodName;
    std::string signature;
    HostMethods::Handler handler;
};

std::vector<Method>& methods() {
    static std::vector<Method> registered;
    return registered;
}

std::vector<std::string>& recorded() {
    static std::vector<std::string> calls;
    return calls;
}

int find(const std::string& className, const std::string& methodName,
         const std::string& signature) {
    const auto& all = methods();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].className == className && all[i].methodName == methodName &&
            all[i].signature == signature)
            return static_cast<int>(i);
    }
    return -1;
}

// Number of String parameters in a JNI signature such as "(Ljava/lang/String;)V"; the
// stand-in's methods take nothing else.
size_t stringParameters(const std::string& signature) {
    size_t count = 0;
    for (size_t at = signature.find("Ljava/lang/String;"); at != std::string::npos;
         at = signature.find("Ljava/lang/String;", at + 1))
        ++count;
    return count;
}

}  // namespace

void HostMethods::registerStaticMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature, Handler handler) {
    int index = find(className, methodName, signature);
    if (index >= 0) {
        methods()[static_cast<size_t>(index)].handler = std::move(handler);
        return;
    }
    methods().push_back({className, methodName, signature, std::move(handler)});
}

bool HostMethods::isRegistered(const std::string& className, const std::string& methodName,
                               const std::string& signature) {
    return find(className, methodName, signature) >= 0;
}

bool HostMethods::getStaticMethodInfo(MethodInfo& info, const char* className,
                                      const char* methodName, const char* signature) {
    if (className == nullptr || methodName == nullptr || signature == nullptr) return false;
    int index = find(className, methodName, signature);
    if (index < 0) {
        logDebug("host", "no static method %s.%s%s", className, methodName, signature);
        return false;
    }
    info = MethodInfo{className, methodName, signature, index};
    return true;
}

void HostMethods::call(const MethodInfo& info, const std::vector<std::string>& args) {
    const auto& all = methods();
    if (info.methodID < 0 || static_cast<size_t>(info.methodID) >= all.size()) return;
    const Method& method = all[static_cast<size_t>(info.methodID)];
    // An info from before a reset may point at another method now.
    if (method.className != info.className || method.methodName != info.methodName ||
        method.signature != info.signature)
        return;
    if (stringParameters(method.signature) != args.size()) {
        logWarning("host", "%s%s called with %zu arguments; skipped", method.methodName.c_str(),
                   method.signature.c_str(), args.size());
        return;
    }
    std::string entry = method.methodName;
    for (const auto& arg : args) entry += ":" + arg;
    recorded().push_back(entry);
    logDebug("host", "%s", entry.c_str());
    if (method.handler) method.handler(args);
}

void HostMethods::callStaticVoidMethod(const MethodInfo& info) {
    call(info, {});
}

void HostMethods::callStaticVoidMethod(const MethodInfo& info, const std::string& arg) {
    call(info, {arg});
}

std::vector<std::string> HostMethods::takeRecordedCalls() {
    std::vector<std::string> calls;
    calls.swap(recorded());
    return calls;
}

void HostMethods::reset() {
    methods().clear();
    recorded().clear();
}

}  // namespace engine
