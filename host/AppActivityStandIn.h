#pragma once

// Where there is no Java host: installs a stand-in for the four static methods of the host
// activity (under AppActivityClassName) as the engine's host. Each call is recorded and
// logged at debug level; nothing else happens. Installing again starts a fresh record.
class AppActivityStandIn {
  public:
    static void install();
};
