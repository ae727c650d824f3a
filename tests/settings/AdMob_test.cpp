#include "host/AdMob.h"

#include <gtest/gtest.h>

#include "engine/jni/HostMethods.h"
#include "host/AppActivityStandIn.h"
#include "support/LogCapture.h"

using engine::HostMethods;

class AdMobTest : public ::testing::Test {
  protected:
    void SetUp() override { AppActivityStandIn::install(); }
    void TearDown() override {
        AppActivityClassName = saved;
        HostMethods::reset();
    }
    // Initialised when the fixture is constructed, before a test body can change the global, so it
    // holds the name to restore.
    const char* saved = AppActivityClassName;
};

TEST_F(AdMobTest, EachOperationCallsItsHostMethod) {
    testing_support::LogCapture capture;
    AdMob::showBanner();
    AdMob::hideBanner();
    AdMob::showFullStart();
    AdMob::showFullGame();
    AdMob::sendScreen("Solitaire");
    AdMob::sendScreen("Spider");
    EXPECT_EQ(HostMethods::takeRecordedCalls(),
              (std::vector<std::string>{"showAd", "hideAd", "showFULL", "showFULL",
                                        "sendScreen:Solitaire", "sendScreen:Spider"}));
    EXPECT_TRUE(capture.contains("host: showFULL"));
}

TEST_F(AdMobTest, TheDesktopHostAnswersOnlyForItsFourMethods) {
    AdMob::showBanner();
    engine::MethodInfo info;
    EXPECT_TRUE(HostMethods::getStaticMethodInfo(info, AppActivityClassName, "showFULL", "()V"));
    // Name and signature must both match: showFULL is known as ()V, not with a String argument.
    EXPECT_FALSE(HostMethods::getStaticMethodInfo(info, AppActivityClassName, "showFULL",
                                                  "(Ljava/lang/String;)V"));
    EXPECT_FALSE(HostMethods::getStaticMethodInfo(info, AppActivityClassName, "quit", "()V"));
    EXPECT_FALSE(HostMethods::getStaticMethodInfo(info, "org/example/Other", "showAd", "()V"));
}

TEST_F(AdMobTest, CallsToAMissingHostAreSkippedQuietly) {
    AppActivityClassName = "org/nowhere/NoActivity";
    AdMob::showFullGame();
    AdMob::sendScreen("Spider");
    EXPECT_TRUE(HostMethods::takeRecordedCalls().empty());
}
