#pragma once

#include <string>

namespace engine {

// The key codes the engine delivers, whatever the backend. The back key (Escape on the
// desktop) keeps code 6, the code the game's dialogs have always listened for.
inline constexpr int kKeyNone = 0;
inline constexpr int kKeyBack = 6;
inline constexpr int kKeyBackspace = 7;
inline constexpr int kKeyTab = 8;
inline constexpr int kKeyEnter = 9;
inline constexpr int kKeySpace = 10;
inline constexpr int kKeyDelete = 11;
inline constexpr int kKeyHome = 12;
inline constexpr int kKeyEnd = 13;
inline constexpr int kKeyPageUp = 14;
inline constexpr int kKeyPageDown = 15;
inline constexpr int kKeyLeft = 20;
inline constexpr int kKeyRight = 21;
inline constexpr int kKeyUp = 22;
inline constexpr int kKeyDown = 23;
// F1 to F12 follow on.
inline constexpr int kKeyF1 = 30;
// '0' to '9' follow on.
inline constexpr int kKey0 = 50;
// 'A' to 'Z' follow on.
inline constexpr int kKeyA = 60;

inline constexpr int letterKey(char c) {
    return kKeyA + (c >= 'a' ? c - 'a' : c - 'A');
}

// Modifier keys held with a key, as bits.
inline constexpr int kModShift = 1;
inline constexpr int kModCtrl = 2;
inline constexpr int kModAlt = 4;

// Names for scripts and logs: "back" (also "escape"), "enter", "space", "tab", "backspace",
// "delete", "home", "end", "pageup", "pagedown", "left", "right", "up", "down", "f1" to
// "f12", "0" to "9", "a" to "z". Modifiers go in front: "ctrl+z", "ctrl+shift+z",
// "shift+tab". False for a name that is not a key.
bool parseKeyName(const std::string& name, int& keyCode, int& modifiers);
// The plain name of a code ("back", "f1", "z"); empty for an unknown code.
std::string keyName(int keyCode);

}  // namespace engine
