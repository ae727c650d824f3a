#pragma once

#include <string>

// JNI class path of the host activity whose static methods AdMob calls.
extern const char* AppActivityClassName;

// The game's only channel to its host: banner and full-screen advertisements and screen
// names for analytics. Nothing comes back; when the host lacks a method the call is
// skipped.
class AdMob {
  public:
    static void showBanner();
    static void hideBanner();
    static void showFullStart();
    static void showFullGame();
    static void sendScreen(const std::string& screenName);

  private:
    static void callVoid(const char* method);
};
