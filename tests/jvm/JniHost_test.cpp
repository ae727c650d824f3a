#include "engine/jni/JniHost.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/Launch.h"
#include "engine/jni/HostMethods.h"
#include "host/AdMob.h"
#include "support/LogCapture.h"

// A real Java VM, started once for the program (a process holds only one), with the JNI
// checks on: a leaked local reference or a JNI call made with an exception pending makes
// the VM print a warning, which the test collects. The recording AppActivity is not on the
// class path: as for an app on a phone, only its own class loader finds it, and the thread
// that "loads the library" has that loader as its context class loader.
namespace {

std::mutex outputMutex;
std::string vmOutput;

extern "C" jint JNICALL collectOutput(FILE*, const char* format, va_list args) {
    char line[1024];
    int length = std::vsnprintf(line, sizeof line, format, args);
    std::lock_guard<std::mutex> lock(outputMutex);
    vmOutput += line;
    return length;
}

std::string takeVmOutput() {
    std::lock_guard<std::mutex> lock(outputMutex);
    std::string text;
    text.swap(vmOutput);
    return text;
}

struct Vm {
    JavaVM* vm = nullptr;
    jobject appLoader = nullptr;  // global reference
};

// The checked VM wants every call that can throw followed by a look at the exception.
void expectNoException(JNIEnv* env) {
    EXPECT_FALSE(env->ExceptionCheck());
}

jobject contextLoader(JNIEnv* env, jobject replacement, bool replace) {
    jclass threadClass = env->FindClass("java/lang/Thread");
    expectNoException(env);
    jobject thread = env->CallStaticObjectMethod(
        threadClass, env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;"));
    expectNoException(env);
    jobject previous = env->CallObjectMethod(
        thread,
        env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;"));
    expectNoException(env);
    if (replace) {
        env->CallVoidMethod(
            thread,
            env->GetMethodID(threadClass, "setContextClassLoader", "(Ljava/lang/ClassLoader;)V"),
            replacement);
        expectNoException(env);
    }
    return previous;
}

Vm startVm() {
    Vm started;
    JavaVMOption options[] = {
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&collectOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&started.vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return {};

    env->PushLocalFrame(16);
    jclass urlClass = env->FindClass("java/net/URL");
    jobject url =
        env->NewObject(urlClass, env->GetMethodID(urlClass, "<init>", "(Ljava/lang/String;)V"),
                       env->NewStringUTF("file:" JVM_TEST_CLASSES));
    expectNoException(env);
    jobjectArray urls = env->NewObjectArray(1, urlClass, url);
    jclass loaderClass = env->FindClass("java/net/URLClassLoader");
    jobject loader = env->NewObject(
        loaderClass, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
    expectNoException(env);
    started.appLoader = env->NewGlobalRef(loader);

    // The library is loaded on a thread whose context class loader is the app's.
    jobject previous = contextLoader(env, loader, true);
    EXPECT_EQ(JNI_OnLoad(started.vm, nullptr), JNI_VERSION_1_6);
    contextLoader(env, previous, true);
    env->PopLocalFrame(nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
    return started;
}

Vm& vm() {
    static Vm started = startVm();
    return started;
}

JNIEnv* currentEnv() {
    JNIEnv* env = nullptr;
    if (vm().vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return env;
}

// Calls a static method of the recording activity in a local frame of its own, so that
// the test's references never count against the host's.
template <class Result>
Result onActivity(const std::function<Result(JNIEnv*, jclass)>& call) {
    JNIEnv* env = currentEnv();
    env->PushLocalFrame(16);
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    auto activity = static_cast<jclass>(env->CallObjectMethod(
        vm().appLoader,
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;"),
        env->NewStringUTF("org.solitaire.AppActivity")));
    expectNoException(env);
    Result result = call(env, activity);
    expectNoException(env);
    env->PopLocalFrame(nullptr);
    return result;
}

std::vector<std::string> takeJavaCalls() {
    return onActivity<std::vector<std::string>>([](JNIEnv* env, jclass activity) {
        auto bytes = static_cast<jbyteArray>(env->CallStaticObjectMethod(
            activity, env->GetStaticMethodID(activity, "takeCalls", "()[B")));
        expectNoException(env);
        std::string text(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
        env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()),
                                reinterpret_cast<jbyte*>(text.data()));
        std::vector<std::string> calls;
        size_t start = 0;
        while (!text.empty() && start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            calls.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return calls;
    });
}

void failOn(const char* call) {
    onActivity<int>([call](JNIEnv* env, jclass activity) {
        env->CallStaticVoidMethod(
            activity, env->GetStaticMethodID(activity, "failOn", "(Ljava/lang/String;)V"),
            env->NewStringUTF(call));
        return 0;
    });
}

int javaThreadsNamed(const char* name) {
    return onActivity<int>([name](JNIEnv* env, jclass activity) {
        return env->CallStaticIntMethod(
            activity, env->GetStaticMethodID(activity, "threadsNamed", "(Ljava/lang/String;)I"),
            env->NewStringUTF(name));
    });
}

bool exceptionPending() {
    JNIEnv* env = currentEnv();
    return env != nullptr && env->ExceptionCheck();
}

// Runs `work` on a new native thread, which the VM has never seen, and waits for its end.
void onWorker(const std::function<void()>& work) {
    std::thread worker(work);
    worker.join();
}

class JniHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(vm().vm, nullptr) << "no Java VM";
        takeVmOutput();
        installHost();
        takeJavaCalls();
        failOn("");
    }
    void TearDown() override {
        engine::HostMethods::reset();
        EXPECT_FALSE(exceptionPending());
        std::string output = takeVmOutput();
        EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
    }
    static void allFourCalls(const std::string& screen) {
        AdMob::showBanner();
        AdMob::hideBanner();
        AdMob::showFullStart();
        AdMob::showFullGame();
        AdMob::sendScreen(screen);
    }
};

TEST_F(JniHostTest, TheStartInstallsTheJavaHostWhenAVmLoadedTheGame) {
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::JniHost>(engine::HostMethods::installed()));
    // Without the kept class loader the activity is not to be found.
    JNIEnv* env = currentEnv();
    EXPECT_EQ(env->FindClass(AppActivityClassName), nullptr);
    EXPECT_TRUE(env->ExceptionCheck());
    env->ExceptionClear();
}

TEST_F(JniHostTest, TheGameCallsReachJavaFromTheMainThreadAndFromAWorker) {
    allFourCalls("Solitaire");
    int attachedWhileWorking = 0;
    onWorker([&] {
        allFourCalls("Spider");
        attachedWhileWorking = javaThreadsNamed("solitaire native");
        EXPECT_FALSE(exceptionPending());
    });
    EXPECT_EQ(takeJavaCalls(),
              (std::vector<std::string>{"showAd", "hideAd", "showFULL", "showFULL",
                                        "sendScreen:Solitaire", "showAd", "hideAd", "showFULL",
                                        "showFULL", "sendScreen:Spider"}));
    // The worker joined the VM for its calls and left it when it ended.
    EXPECT_EQ(attachedWhileWorking, 1);
    EXPECT_EQ(javaThreadsNamed("solitaire native"), 0);
    // Nothing of the calls is kept for the driver: that record is the stand-in's.
    EXPECT_TRUE(engine::HostMethods::takeRecordedCalls().empty());
}

TEST_F(JniHostTest, ScreenNamesReachJavaWhole) {
    struct Case {
        const char* utf8;
        const char* inJava;  // as UTF-8
    };
    const Case cases[] = {
        {"Spider", "Spider"},
        {"", ""},
        {"Caf\xC3\xA9 \xE2\x99\xA0", "Caf\xC3\xA9 \xE2\x99\xA0"},
        // Outside the Basic Multilingual Plane: NewStringUTF would have refused it.
        {"\xF0\x9F\x82\xA1", "\xF0\x9F\x82\xA1"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
    };
    for (const auto& c : cases) {
        AdMob::sendScreen(c.utf8);
        EXPECT_EQ(takeJavaCalls(),
                  (std::vector<std::string>{std::string("sendScreen:") + c.inJava}))
            << c.utf8;
    }
}

TEST_F(JniHostTest, LookupsThatFindNothingAreSkippedWithNothingPending) {
    struct Lookup {
        const char* className;
        const char* method;
        const char* signature;
    };
    const Lookup lookups[] = {
        {"org/solitaire/AppActivity", "quit", "()V"},
        {"org/solitaire/AppActivity", "showFULL", "(Ljava/lang/String;)V"},
        {"org/solitaire/AppActivity", "sendScreen", "()V"},
        {"org/nowhere/NoActivity", "showAd", "()V"},
        {"", "showAd", "()V"},
    };
    auto lookUpAll = [&] {
        for (const auto& lookup : lookups) {
            SCOPED_TRACE(std::string(lookup.className) + "." + lookup.method + lookup.signature);
            engine::MethodInfo info;
            EXPECT_FALSE(engine::HostMethods::getStaticMethodInfo(info, lookup.className,
                                                                  lookup.method, lookup.signature));
            EXPECT_FALSE(exceptionPending());
            engine::HostMethods::callStaticVoidMethod(info);
            EXPECT_FALSE(exceptionPending());
        }
    };
    lookUpAll();
    onWorker(lookUpAll);
    // A game whose class path names no class calls nothing and leaves nothing behind.
    const char* saved = AppActivityClassName;
    AppActivityClassName = "org/nowhere/NoActivity";
    allFourCalls("Spider");
    AppActivityClassName = saved;
    EXPECT_FALSE(exceptionPending());
    EXPECT_TRUE(takeJavaCalls().empty());
}

TEST_F(JniHostTest, AMethodOfAnotherSignatureIsFoundButNeverCalledWithStrings) {
    engine::MethodInfo takeCalls;
    ASSERT_TRUE(engine::HostMethods::getStaticMethodInfo(takeCalls, AppActivityClassName,
                                                         "takeCalls", "()[B"));
    AdMob::showBanner();
    engine::HostMethods::callStaticVoidMethod(takeCalls);
    engine::HostMethods::callStaticVoidMethod(takeCalls, "argument");
    EXPECT_EQ(takeJavaCalls(), (std::vector<std::string>{"showAd"}));
}

TEST_F(JniHostTest, AThrowingMethodIsLoggedAndClearedAndTheNextCallGoesThrough) {
    testing_support::LogCapture log;
    failOn("showFULL");
    AdMob::showFullGame();
    EXPECT_FALSE(exceptionPending());
    onWorker([] {
        AdMob::showFullStart();
        EXPECT_FALSE(exceptionPending());
    });
    failOn("");
    AdMob::showBanner();
    EXPECT_EQ(takeJavaCalls(), (std::vector<std::string>{"showFULL", "showFULL", "showAd"}));
    EXPECT_TRUE(
        log.contains("org/solitaire/AppActivity.showFULL threw "
                     "java.lang.IllegalStateException: showFULL failed on purpose"))
        << log.text();
}

TEST_F(JniHostTest, ManyCallsOnOneThreadLeaveNoLocalReferenceBehind) {
    // The checked VM warns once a native frame holds more local references than it asked
    // for (16): a reference left by each call would show within a few calls.
    for (int i = 0; i < 40; ++i) allFourCalls("Spider");
    EXPECT_EQ(takeJavaCalls().size(), 200u);
}

}  // namespace
