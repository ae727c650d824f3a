#pragma once

#include <string>

// The state of the running game as one line of JSON, for the scripted driver's `dump`.
// Keys, once published, are never renamed or dropped: tools outside this repository
// read them.
class StateDump {
  public:
    static std::string json();
    // What `scene` says for the running scene: the name of its screen layer, or
    // "transition" during a fade.
    static std::string sceneName();
};
