#include "engine/jni/HostMethods.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

using engine::HostMethods;
using engine::MethodInfo;

class HostMethodsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HostMethods::reset();
        HostMethods::registerStaticMethod("org/x/Host", "ping", "()V",
                                          [this](const auto&) { ++pings; });
        HostMethods::registerStaticMethod(
            "org/x/Host", "say", "(Ljava/lang/String;)V",
            [this](const std::vector<std::string>& args) { said.push_back(args.at(0)); });
    }
    void TearDown() override { HostMethods::reset(); }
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
    EXPECT_EQ(HostMethods::takeRecordedCalls(),
              (std::vector<std::string>{"ping", "say:Solitaire", "ping"}));
    EXPECT_TRUE(HostMethods::takeRecordedCalls().empty());
    EXPECT_TRUE(capture.contains("host: say:Solitaire"));
}

TEST_F(HostMethodsTest, CallsThatDoNotFitTheMethodAreSkipped) {
    MethodInfo failed;
    HostMethods::getStaticMethodInfo(failed, "org/x/Host", "nothing", "()V");
    HostMethods::callStaticVoidMethod(failed);
    MethodInfo ping;
    ASSERT_TRUE(HostMethods::getStaticMethodInfo(ping, "org/x/Host", "ping", "()V"));
    HostMethods::callStaticVoidMethod(ping, "unexpected argument");
    EXPECT_EQ(pings, 0);
    EXPECT_TRUE(HostMethods::takeRecordedCalls().empty());
}

TEST_F(HostMethodsTest, AnInfoFromBeforeAResetCallsNothing) {
    MethodInfo ping;
    ASSERT_TRUE(HostMethods::getStaticMethodInfo(ping, "org/x/Host", "ping", "()V"));
    HostMethods::reset();
    HostMethods::registerStaticMethod("org/x/Host", "other", "()V",
                                      [this](const auto&) { ++pings; });
    HostMethods::callStaticVoidMethod(ping);
    EXPECT_EQ(pings, 0);
    EXPECT_TRUE(HostMethods::takeRecordedCalls().empty());
}
