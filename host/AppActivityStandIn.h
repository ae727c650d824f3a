#pragma once

// On the desktop there is no Java host: this registers the four static methods of the
// host activity with the engine's host lookup. Each call is recorded by the engine and
// logged at debug level; nothing else happens. Safe to call more than once.
class AppActivityStandIn {
  public:
    static constexpr const char* kClassName = "org/solitaire/AppActivity";
    static void install();
};
