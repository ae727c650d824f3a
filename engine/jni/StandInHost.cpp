/*
 * Keeps a table of handlers keyed by class, method and signature and dispatches void calls to
 * them. A caller first obtains a MethodInfo from getStaticMethodInfo, whose methodID is an index
 * into methods_, and passes it to callStaticVoidMethod, which checks it, records the call and runs
 * the handler. One mutex guards both the table and the recorded calls. Entries are not removed or
 * reordered, so an ID stays valid as long as its host.
 */
#include "engine/jni/StandInHost.h"

#include "engine/log/Log.h"

namespace engine {

// Takes no lock itself: the caller must hold mutex_, which a thread cannot lock twice.
int StandInHost::find(const std::string& className, const std::string& methodName,
                      const std::string& signature) const {
    for (size_t i = 0; i < methods_.size(); ++i) {
        const Method& method = methods_[i];
        if (method.className == className && method.methodName == methodName &&
            method.signature == signature)
            return static_cast<int>(i);
    }
    return -1;
}

void StandInHost::registerStaticMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    int index = find(className, methodName, signature);
    if (index >= 0) {
        // Replacing in place keeps the index, so an info handed out earlier reaches the new
        // handler.
        methods_[static_cast<size_t>(index)].handler = std::move(handler);
        return;
    }
    methods_.push_back({className, methodName, signature, std::move(handler)});
}

bool StandInHost::isRegistered(const std::string& className, const std::string& methodName,
                               const std::string& signature) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return find(className, methodName, signature) >= 0;
}

bool StandInHost::getStaticMethodInfo(MethodInfo& info, const char* className,
                                      const char* methodName, const char* signature) {
    std::lock_guard<std::mutex> lock(mutex_);
    int index = find(className, methodName, signature);
    if (index < 0) {
        logDebug("host", "no static method %s.%s%s", className, methodName, signature);
        return false;
    }
    info = MethodInfo{className, methodName, signature, index};
    return true;
}

void StandInHost::callStaticVoidMethod(const MethodInfo& info,
                                       const std::vector<std::string>& args) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A negative ID must be refused before the cast, which would turn it into a huge index.
        if (info.methodID < 0 || static_cast<size_t>(info.methodID) >= methods_.size()) return;
        const Method& method = methods_[static_cast<size_t>(info.methodID)];
        // An info found by another host may point at another method here.
        if (method.className != info.className || method.methodName != info.methodName ||
            method.signature != info.signature)
            return;
        // A call with the wrong number of arguments is neither recorded nor handled.
        if (info.stringArguments() != static_cast<int>(args.size())) {
            logWarning("host", "%s%s called with %zu arguments; skipped", method.methodName.c_str(),
                       method.signature.c_str(), args.size());
            return;
        }
        std::string entry = method.methodName;
        for (const auto& arg : args) entry += ":" + arg;
        recorded_.push_back(entry);
        logDebug("host", "%s", entry.c_str());
        // Copied, because once the lock is gone another thread may replace the handler or grow the
        // table.
        handler = method.handler;
    }
    // Outside the lock: a handler may call the host again.
    if (handler) handler(args);
}

std::vector<std::string> StandInHost::takeRecordedCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> calls;
    // The swap empties recorded_, so a call is handed out only once.
    calls.swap(recorded_);
    return calls;
}

}  // namespace engine
