/*
 * Keeps the one installed host behind a mutex and forwards lookups and calls to it. Each
 * forwarding method first takes its own shared_ptr copy through installed() and then works without
 * the lock. That copy keeps a host alive until its call returns, even if install() replaces it
 * meanwhile, and lets a host call back into HostMethods without a deadlock.
 */
#include "engine/jni/HostMethods.h"

#include <mutex>

#include "engine/log/Log.h"

namespace engine {

namespace {

std::mutex& hostMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Host>& current() {
    static std::shared_ptr<Host> host;
    return host;
}

}  // namespace

void HostMethods::install(std::shared_ptr<Host> host) {
    std::lock_guard<std::mutex> lock(hostMutex());
    current() = std::move(host);
}

std::shared_ptr<Host> HostMethods::installed() {
    std::lock_guard<std::mutex> lock(hostMutex());
    return current();
}

bool HostMethods::getStaticMethodInfo(MethodInfo& info, const char* className,
                                      const char* methodName, const char* signature) {
    // Checked before the strings reach the log line or the host.
    if (className == nullptr || methodName == nullptr || signature == nullptr) return false;
    auto host = installed();
    if (!host) {
        logDebug("host", "no host for %s.%s%s", className, methodName, signature);
        return false;
    }
    return host->getStaticMethodInfo(info, className, methodName, signature);
}

void HostMethods::callStaticVoidMethod(const MethodInfo& info) {
    // The empty list matches a "()V" signature.
    if (auto host = installed()) host->callStaticVoidMethod(info, {});
}

void HostMethods::callStaticVoidMethod(const MethodInfo& info, const std::string& arg) {
    if (auto host = installed()) host->callStaticVoidMethod(info, {arg});
}

std::vector<std::string> HostMethods::takeRecordedCalls() {
    auto host = installed();
    return host ? host->takeRecordedCalls() : std::vector<std::string>{};
}

void HostMethods::reset() {
    install(nullptr);
}

}  // namespace engine
