#pragma once

#include <jni.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/jni/Host.h"

namespace engine {

// The host on a phone: static methods of the app's Java classes, called through JNI from
// any thread (a thread the VM does not know is attached, and detached again when it ends).
// Classes are found through the class loader kept when the VM loaded this library: on a
// native thread a plain FindClass sees only the system's classes. Each method found is
// kept with a global reference to its class, so no local reference outlives a lookup or a
// call. A Java exception never stays pending: a failed lookup clears it quietly, one
// thrown by a call is written to the log and cleared.
class JniHost : public Host {
  public:
    // The host over the VM that loaded this library; null when no VM did (the desktop).
    static std::shared_ptr<JniHost> fromLoadedVm();
    // What JNI_OnLoad does: keeps the VM and the calling thread's context class loader,
    // the app's own on the thread that loads the library.
    static jint onLoad(JavaVM* vm);

    // `classLoader` is a global reference that outlives the host, or null for FindClass.
    JniHost(JavaVM* vm, jobject classLoader);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    bool getStaticMethodInfo(MethodInfo& info, const char* className, const char* methodName,
                             const char* signature) override;
    void callStaticVoidMethod(const MethodInfo& info,
                              const std::vector<std::string>& args) override;

  private:
    struct Method {
        std::string className;
        std::string methodName;
        std::string signature;
        jclass owner;  // a global reference held in classes_
        jmethodID id;
    };
    struct Class {
        std::string name;
        jclass global;
    };

    JNIEnv* env() const;
    int findMethod(const char* className, const char* methodName, const char* signature) const;
    // A global reference to the class, loaded on first use; null (and nothing pending)
    // when there is no such class.
    jclass classFor(JNIEnv* env, const std::string& className);
    jclass loadClass(JNIEnv* env, const std::string& className) const;

    JavaVM* vm_;
    jobject classLoader_;
    jmethodID loadClassMethod_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Method> methods_;
    std::vector<Class> classes_;
};

}  // namespace engine
