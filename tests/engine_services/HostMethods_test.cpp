#include "engine/jni/HostMethods.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/jni/StandInHost.h"
#include "engine/jni/Utf16.h"
#include "support/LogCapture.h"

using engine::HostMethods;
using engine::MethodInfo;
using engine::StandInHost;

class HostMethodsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The handlers hold a pointer to the fixture, so the host must not be called once the
        // fixture is gone; the reset in TearDown uninstalls it in time.
        host->registerStaticMethod("org/x/Host", "ping", "()V", [this](const auto&) { ++pings; });
        host->registerStaticMethod(
            "org/x/Host", "say", "(Ljava/lang/String;)V",
            [this](const std::vector<std::string>& args) { said.push_back(args.at(0)); });
        HostMethods::install(host);
    }
    void TearDown() override { HostMethods::reset(); }
    std::shared_ptr<StandInHost> host = std::make_shared<StandInHost>();
    int pings = 0;
    std::vector<std::string> said;
};

TEST_F(HostMethodsTest, OnlyRegisteredTriplesAreFound) {
    struct Lookup {
        const char* className;
        const char* method;
        const char* signature;
        bool found;
    };
    // Class, name and signature must all match. Each failing row combines a wrong part with parts
    // that are registered, such as "say" with the signature that belongs to "ping".
    const Lookup lookups[] = {
        {"org/x/Host", "ping", "()V", true},
        {"org/x/Host", "say", "(Ljava/lang/String;)V", true},
        {"org/x/Host", "ping", "(Ljava/lang/String;)V", false},
        {"org/x/Host", "pong", "()V", false},
        {"org/x/Other", "ping", "()V", false},
        {"org/x/Host", "say", "()V", false},
    };
    for (const auto& lookup : lookups) {
        SCOPED_TRACE(std::string(lookup.method) + lookup.signature);
        MethodInfo info;
        EXPECT_EQ(HostMethods::getStaticMethodInfo(info, lookup.className, lookup.method,
                                                   lookup.signature),
                  lookup.found);
    }
    MethodInfo info;
    // A null class name counts as not found.
    EXPECT_FALSE(HostMethods::getStaticMethodInfo(info, nullptr, "ping", "()V"));
}

TEST_F(HostMethodsTest, CallsRunTheHandlerAndAreRecordedInOrder) {
    testing_support::LogCapture capture;
    MethodInfo ping, say;
    ASSERT_TRUE(HostMethods::getStaticMethodInfo(ping, "org/x/Host", "ping", "()V"));
    ASSERT_TRUE(
        HostMethods::getStaticMethodInfo(say, "org/x/Host", "say", "(Ljava/lang/String;)V"));
    HostMethods::callStaticVoidMethod(ping);
    HostMethods::callStaticVoidMethod(say, "Solitaire");
    HostMethods::callStaticVoidMethod(ping);
    EXPECT_EQ(pings, 2);
    EXPECT_EQ(said, (std::vector<std::string>{"Solitaire"}));
    // A call without arguments is recorded as its bare name, one with a string as name, colon and
    // text. Taking the record also clears it, as the next check shows.
    EXPECT_EQ(HostMethods::takeRecordedCalls(),
              (std::vector<std::string>{"ping", "say:Solitaire", "ping"}));
    EXPECT_TRUE(HostMethods::takeRecordedCalls().empty());
    EXPECT_TRUE(capture.contains("host: say:Solitaire"));
}

TEST_F(HostMethodsTest, CallsThatDoNotFitTheMethodAreSkipped) {
    // This lookup fails, and its result is ignored on purpose: calling through the info it leaves
    // behind must do nothing.
    MethodInfo failed;
    HostMethods::getStaticMethodInfo(failed, "org/x/Host", "nothing", "()V");
    HostMethods::callStaticVoidMethod(failed);
    MethodInfo ping;
    ASSERT_TRUE(HostMethods::getStaticMethodInfo(ping, "org/x/Host", "ping", "()V"));
    // The signature "()V" takes no arguments, so a call with one is dropped before the handler
    // runs and before anything is recorded.
    HostMethods::callStaticVoidMethod(ping, "unexpected argument");
    EXPECT_EQ(pings, 0);
    EXPECT_TRUE(HostMethods::takeRecordedCalls().empty());
}

TEST_F(HostMethodsTest, AnInfoFoundByAnotherHostCallsNothing) {
    MethodInfo ping;
    ASSERT_TRUE(HostMethods::getStaticMethodInfo(ping, "org/x/Host", "ping", "()V"));
    auto other = std::make_shared<StandInHost>();
    // This handler raises the same counter as "ping". A count of zero therefore rules out both the
    // old host's method and the new host's, which is likewise the first one registered there.
    other->registerStaticMethod("org/x/Host", "other", "()V", [this](const auto&) { ++pings; });
    HostMethods::install(other);
    HostMethods::callStaticVoidMethod(ping);
    EXPECT_EQ(pings, 0);
    EXPECT_TRUE(HostMethods::takeRecordedCalls().empty());
}

TEST_F(HostMethodsTest, WithoutAHostEveryLookupFailsAndNothingIsRecorded) {
    // Found while the host is still installed, so the call further down uses an info that was
    // valid once and has no host left to go to.
    MethodInfo ping;
    ASSERT_TRUE(HostMethods::getStaticMethodInfo(ping, "org/x/Host", "ping", "()V"));
    HostMethods::reset();
    MethodInfo info;
    EXPECT_FALSE(HostMethods::getStaticMethodInfo(info, "org/x/Host", "ping", "()V"));
    HostMethods::callStaticVoidMethod(ping);
    EXPECT_EQ(pings, 0);
    EXPECT_TRUE(HostMethods::takeRecordedCalls().empty());
}

TEST_F(HostMethodsTest, CallsFromSeveralThreadsAreAllRecorded) {
    MethodInfo ping;
    ASSERT_TRUE(HostMethods::getStaticMethodInfo(ping, "org/x/Host", "ping", "()V"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) HostMethods::callStaticVoidMethod(ping);
        });
    // All threads must finish before the record is taken: 4 threads with 50 calls each make 200
    // entries, and a smaller number would mean that entries were lost.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(HostMethods::takeRecordedCalls().size(), 200u);
}

// The count tells how many strings a call must pass; -1 marks a signature that cannot be called
// with strings alone or that returns something.
TEST(MethodInfoTest, StringArgumentsCountsOnlyAllStringVoidSignatures) {
    struct Case {
        const char* signature;
        int arguments;
    };
    // The whole signature has to fit: a class name cut off before its semicolon or a single space
    // after the V gives -1, not the count of the part that was readable.
    const Case cases[] = {
        {"()V", 0},
        {"(Ljava/lang/String;)V", 1},
        {"(Ljava/lang/String;Ljava/lang/String;)V", 2},
        {"(I)V", -1},
        {"(Ljava/lang/String;I)V", -1},
        {"()Ljava/lang/String;", -1},
        {"(Ljava/lang/Strin)V", -1},
        {"()V ", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        MethodInfo info{"org/x/Host", "m", c.signature, 0};
        EXPECT_EQ(info.stringArguments(), c.arguments) << c.signature;
    }
}

// Broken input never fails the conversion: each fault turns into U+FFFD and the sound text around
// it is kept.
TEST(Utf16Test, WellFormedTextBecomesItsUnitsAndFaultsBecomeReplacements) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // How many replacements appear depends on the fault. C0 cannot begin a sequence, so C0 AF
    // gives two, while the complete but forbidden ED A0 80 and F4 90 80 80 give one each. E2 99
    // before Z gives one and leaves the Z alone. U+1F0A1 lies above FFFF and becomes the two units
    // D83C DCA1. The strings with a zero inside carry their length, or they would end at it.
    const Case cases[] = {
        {"ascii", "Spider", u"Spider"},
        {"two and three bytes", "Caf\xC3\xA9 \xE2\x99\xA0", u"Caf\u00E9 \u2660"},
        {"outside the basic plane", "\xF0\x9F\x82\xA1", u"\U0001F0A1"},
        {"nul inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"cut short", "\xE2\x99", u"\uFFFD"},
        {"cut short before ascii", "\xE2\x99Z", u"\uFFFDZ"},
        {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"empty", "", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::utf16FromUtf8(c.utf8), c.utf16) << c.name;
}
