/*
 * Runs static Java methods for the game through JNI. onLoad stores the VM and class loader in a
 * process-wide record, and fromLoadedVm builds a host from it, so it gives null until onLoad has
 * succeeded. A lookup resolves class and method once and stores them in methods_; the MethodInfo
 * it fills carries the index, which callStaticVoidMethod uses to get the entry back. mutex_ guards
 * both lists and is released before Java code can run, so threads may look up and call at the same
 * time.
 */
#include "engine/jni/JniHost.h"

#include <algorithm>

#include "engine/jni/Utf16.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// What JNI_OnLoad kept: the VM and a global reference to the app's class loader.
struct Loaded {
    // Guards the two fields below, written by onLoad and read by fromLoadedVm.
    std::mutex mutex;
    JavaVM* vm = nullptr;
    jobject classLoader = nullptr;
};

Loaded& loaded() {
    static Loaded state;
    return state;
}

// A thread this library attached to the VM leaves it when the thread ends; the VM would
// otherwise keep its Java thread object for good.
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};
// One per thread, destroyed as the thread ends. Only env() sets its vm, after attaching the thread
// itself, so a thread the VM already knew is never detached from here.
thread_local Attachment attachment;

// OpenJDK's jni.h takes the environment as void**, Android's as JNIEnv**: one argument
// that fits both.
struct EnvOut {
    JNIEnv** env;
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};

// Goes through UTF-16 because NewStringUTF expects JNI's modified UTF-8, which encodes characters
// above U+FFFF and zero bytes differently. The result is a local reference the caller must delete,
// or null with an exception pending.
jstring javaString(JNIEnv* env, const std::string& text) {
    std::u16string units = utf16FromUtf8(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

// The pending exception's toString(), cleared; "" when none is pending.
std::string takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return "";
    jthrowable thrown = env->ExceptionOccurred();
    // Has to come before the calls below, since JNI forbids most functions while an exception is
    // pending.
    env->ExceptionClear();
    std::string text = "an exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    auto described =
        toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    // toString() may throw as well; that second exception is dropped and the text stays "an
    // exception".
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else if (described != nullptr) {
        if (const char* chars = env->GetStringUTFChars(described, nullptr)) {
            text = chars;
            env->ReleaseStringUTFChars(described, chars);
        }
    }
    if (described != nullptr) env->DeleteLocalRef(described);
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(thrown);
    return text;
}

}  // namespace

jint JniHost::onLoad(JavaVM* vm) {
    JNIEnv* env = nullptr;
    // Returning JNI_ERR makes the VM refuse to load the library.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    jobject loader = nullptr;
    jclass threadClass = env->FindClass("java/lang/Thread");
    if (threadClass != nullptr) {
        jmethodID current =
            env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
        jmethodID contextLoader =
            env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
        jobject thread = current ? env->CallStaticObjectMethod(threadClass, current) : nullptr;
        if (thread != nullptr && contextLoader != nullptr)
            loader = env->CallObjectMethod(thread, contextLoader);
        if (thread != nullptr) env->DeleteLocalRef(thread);
        env->DeleteLocalRef(threadClass);
    }
    // Finding no loader is not fatal: the exception is cleared, null is kept and hosts fall back
    // to FindClass.
    std::string failure = takeException(env);
    if (!failure.empty()) logWarning("host", "no class loader kept: %s", failure.c_str());

    Loaded& state = loaded();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.classLoader != nullptr) env->DeleteGlobalRef(state.classLoader);
    // The local reference dies when JNI_OnLoad returns, so only a global one can be kept for later
    // threads.
    state.classLoader = loader ? env->NewGlobalRef(loader) : nullptr;
    if (loader != nullptr) env->DeleteLocalRef(loader);
    state.vm = vm;
    return JNI_VERSION_1_6;
}

std::shared_ptr<JniHost> JniHost::fromLoadedVm() {
    Loaded& state = loaded();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.vm == nullptr) return nullptr;
    return std::make_shared<JniHost>(state.vm, state.classLoader);
}

JniHost::JniHost(JavaVM* vm, jobject classLoader) : vm_(vm), classLoader_(classLoader) {
    JNIEnv* env = this->env();
    // Returning here leaves loadClassMethod_ null, which is what tells loadClass to use FindClass.
    if (env == nullptr || classLoader_ == nullptr) return;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (loaderClass != nullptr) {
        loadClassMethod_ =
            env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        env->DeleteLocalRef(loaderClass);
    }
    takeException(env);
}

JniHost::~JniHost() {
    // Only from a thread the VM knows already: a host going away attaches nothing.
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return;
    // The owners in methods_ are these same references, so deleting them here releases each one
    // once.
    for (const Class& type : classes_) env->DeleteGlobalRef(type.global);
}

// A JNIEnv belongs to one thread, so it is asked for on each use and not stored in the host. A
// thread the VM does not know is attached here and stays attached until it ends, which spares
// later calls the cost.
JNIEnv* JniHost::env() const {
    JNIEnv* env = nullptr;
    jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) {
        logWarning("host", "no JNI environment (%d)", static_cast<int>(got));
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("solitaire native"), nullptr};
    if (vm_->AttachCurrentThread(EnvOut{&env}, &args) != JNI_OK) {
        logWarning("host", "this thread could not join the Java VM");
        return nullptr;
    }
    attachment.vm = vm_;
    return env;
}

// The caller must hold mutex_. Entries are only ever appended, so an index given out stays right
// for the host's life.
int JniHost::findMethod(const char* className, const char* methodName,
                        const char* signature) const {
    for (size_t i = 0; i < methods_.size(); ++i) {
        const Method& method = methods_[i];
        if (method.className == className && method.methodName == methodName &&
            method.signature == signature)
            return static_cast<int>(i);
    }
    return -1;
}

jclass JniHost::loadClass(JNIEnv* env, const std::string& className) const {
    // FindClass takes the name with slashes, as the callers pass it.
    if (loadClassMethod_ == nullptr) return env->FindClass(className.c_str());
    // The class loader wants the binary name: dots between the packages.
    std::string binaryName = className;
    // "app/ui/Main" becomes "app.ui.Main".
    std::replace(binaryName.begin(), binaryName.end(), '/', '.');
    jstring name = javaString(env, binaryName);
    if (name == nullptr) return nullptr;
    // May leave an exception pending, which classFor clears. The result is a local reference that
    // classFor deletes.
    auto type = static_cast<jclass>(env->CallObjectMethod(classLoader_, loadClassMethod_, name));
    env->DeleteLocalRef(name);
    return type;
}

jclass JniHost::classFor(JNIEnv* env, const std::string& className) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Class& type : classes_)
            if (type.name == className) return type.global;
    }
    // Done without the lock, because the class loader runs Java code that may take long or come
    // back into this host.
    jclass local = loadClass(env, className);
    std::string missing = takeException(env);
    if (local == nullptr) {
        logDebug("host", "no class %s%s%s", className.c_str(), missing.empty() ? "" : ": ",
                 missing.c_str());
        return nullptr;
    }
    // The global reference makes the class usable from other threads and keeps it loaded, which
    // the method IDs taken from it depend on.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (global == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Class& type : classes_) {
        // Another thread loaded it meanwhile: keep one reference.
        if (type.name == className) {
            env->DeleteGlobalRef(global);
            return type.global;
        }
    }
    classes_.push_back({className, global});
    return global;
}

bool JniHost::getStaticMethodInfo(MethodInfo& info, const char* className, const char* methodName,
                                  const char* signature) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A method found before is answered from the list, without touching JNI or attaching the
        // thread.
        int index = findMethod(className, methodName, signature);
        if (index >= 0) {
            info = MethodInfo{className, methodName, signature, index};
            return true;
        }
    }
    JNIEnv* env = this->env();
    if (env == nullptr) return false;
    jclass owner = classFor(env, className);
    if (owner == nullptr) return false;
    // This can run the class's static initialiser, so it too stays outside the lock; an exception
    // from it is cleared on the next line.
    jmethodID id = env->GetStaticMethodID(owner, methodName, signature);
    std::string missing = takeException(env);
    if (id == nullptr) {
        logDebug("host", "no static method %s.%s%s%s%s", className, methodName, signature,
                 missing.empty() ? "" : ": ", missing.c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Looked up again because another thread may have added the method while the lock was free.
    // Without this the list would hold duplicates. With two entries stored, a new one gets index
    // 2.
    int index = findMethod(className, methodName, signature);
    if (index < 0) {
        methods_.push_back({className, methodName, signature, owner, id});
        index = static_cast<int>(methods_.size()) - 1;
    }
    info = MethodInfo{className, methodName, signature, index};
    return true;
}

void JniHost::callStaticVoidMethod(const MethodInfo& info, const std::vector<std::string>& args) {
    Method method;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (info.methodID < 0 || static_cast<size_t>(info.methodID) >= methods_.size()) return;
        // Copied, not referenced: a lookup on another thread may grow the vector and move its
        // entries once the lock is gone.
        method = methods_[static_cast<size_t>(info.methodID)];
    }
    // An info found by another host may point at another method here.
    if (method.className != info.className || method.methodName != info.methodName ||
        method.signature != info.signature)
        return;
    // "(Ljava/lang/String;)V" needs exactly one argument. A signature with other parameter types
    // counts as -1, which equals no size, so it is skipped here too.
    if (info.stringArguments() != static_cast<int>(args.size())) {
        logWarning("host", "%s%s called with %zu arguments; skipped", method.methodName.c_str(),
                   method.signature.c_str(), args.size());
        return;
    }
    JNIEnv* env = this->env();
    if (env == nullptr) return;
    std::vector<jvalue> values;
    values.reserve(args.size());
    for (const auto& arg : args) {
        jvalue value;
        value.l = javaString(env, arg);
        // Stopping early leaves values shorter than args, so the call below is skipped, and
        // takeException clears what the failed string left pending.
        if (value.l == nullptr) break;
        values.push_back(value);
    }
    std::string entry = method.methodName;
    for (const auto& arg : args) entry += ":" + arg;
    logDebug("host", "%s", entry.c_str());
    if (values.size() == args.size())
        env->CallStaticVoidMethodA(method.owner, method.id, values.data());
    std::string thrown = takeException(env);
    if (!thrown.empty())
        logWarning("host", "%s.%s threw %s", method.className.c_str(), method.methodName.c_str(),
                   thrown.c_str());
    // A native thread has no Java frame to return to, so its local references would pile up until
    // it detaches.
    for (const jvalue& value : values) env->DeleteLocalRef(value.l);
}

}  // namespace engine

// Called by the VM when it loads the library that holds the game.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return engine::JniHost::onLoad(vm);
}
