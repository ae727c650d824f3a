/*
 * Translates between key names and the engine's key codes. Parsing lowercases the text, strips
 * modifiers from the front and looks up the rest; the reverse gives a code its plain name, without
 * modifiers. Both share one table and the consecutive runs of codes for letters, digits and
 * function keys.
 */
#include "engine/core/KeyCode.h"

#include <cctype>
#include <utility>

namespace engine {

namespace {

struct Named {
    const char* name;
    int code;
};

constexpr Named kNamed[] = {
    {"back", kKeyBack},   {"escape", kKeyBack},   {"backspace", kKeyBackspace}, {"tab", kKeyTab},
    {"enter", kKeyEnter}, {"space", kKeySpace},   {"delete", kKeyDelete},       {"home", kKeyHome},
    {"end", kKeyEnd},     {"pageup", kKeyPageUp}, {"pagedown", kKeyPageDown},   {"left", kKeyLeft},
    {"right", kKeyRight}, {"up", kKeyUp},         {"down", kKeyDown},
};

constexpr Named kModifiers[] = {{"shift", kModShift}, {"ctrl", kModCtrl}, {"alt", kModAlt}};

int plainCode(const std::string& name) {
    for (const Named& n : kNamed) {
        if (name == n.name) return n.code;
    }
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') return letterKey(c);
        if (c >= '0' && c <= '9') return kKey0 + (c - '0');
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return kKeyNone;
            n = n * 10 + (name[i] - '0');
        }
        // "f12" gives 30 + 12 - 1 = 41. The test on the first digit refuses "f0" and padded names
        // such as "f01".
        if (n >= 1 && n <= 12 && name[1] != '0') return kKeyF1 + n - 1;
    }
    return kKeyNone;
}

}  // namespace

// "Ctrl+Shift+Z" loses "ctrl" (2) and "shift" (1), leaving "z": code 85, modifiers 3. The outputs
// are written only on success.
bool parseKeyName(const std::string& text, int& keyCode, int& modifiers) {
    std::string name;
    for (char c : text)
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    int mods = 0;
    for (;;) {
        std::size_t plus = name.find('+');
        // A leading plus ends the stripping; what is left matches no key, so the name is refused.
        if (plus == std::string::npos || plus == 0) break;
        std::string head = name.substr(0, plus);
        int bit = 0;
        for (const Named& m : kModifiers) {
            if (head == m.name) bit = m.code;
        }
        // Refuses an unknown modifier and a repeated one, as in "ctrl+ctrl+z".
        if (bit == 0 || (mods & bit)) return false;
        mods |= bit;
        name = name.substr(plus + 1);
    }
    int code = plainCode(name);
    if (code == kKeyNone) return false;
    keyCode = code;
    modifiers = mods;
    return true;
}

std::string keyName(int keyCode) {
    // This code has two names in the table; "back" is the one given.
    if (keyCode == kKeyBack) return "back";
    for (const Named& n : kNamed) {
        if (n.code == keyCode) return n.name;
    }
    if (keyCode >= kKeyA && keyCode < kKeyA + 26)
        return std::string(1, static_cast<char>('a' + keyCode - kKeyA));
    if (keyCode >= kKey0 && keyCode < kKey0 + 10)
        return std::string(1, static_cast<char>('0' + keyCode - kKey0));
    if (keyCode >= kKeyF1 && keyCode < kKeyF1 + 12)
        return "f" + std::to_string(keyCode - kKeyF1 + 1);
    return "";
}

}  // namespace engine
