/*
 * Reads key=value settings from a text file into one process-wide map and answers lookups from it.
 * The first get or set loads the default file unless load has already run; a failed read leaves
 * the map empty but still marked as loaded, so lookups return their fallbacks without touching the
 * disk again. Values put in by set live only in memory.
 */
#include "engine/files/Config.h"

#include <cstdlib>
#include <sstream>

#include "engine/files/RegularFile.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

struct State {
    std::map<std::string, std::string> values;
    bool loaded = false;
};

State& state() {
    static State s;
    return s;
}

// Carriage returns count as blanks, so files with Windows line ends parse the same.
std::string trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The length test keeps a lone quote character as it is, rather than treating it as both ends of a
// pair.
std::string unquote(const std::string& value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

// A settings file is a few lines; anything near this is not one.
constexpr std::size_t kMaxBytes = 1 << 20;

}  // namespace

// Only the first equals sign splits a line, so "a = b=c" gives key "a" and value "b=c". Lines
// without one, or with an empty key, are skipped, and a repeated key keeps its last value. A # or
// ; opens a comment only at the start of a line; after a value it is part of that value.
std::map<std::string, std::string> Config::parse(const std::string& text) {
    std::map<std::string, std::string> values;
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string content = trim(line);
        if (content.empty() || content[0] == '#' || content[0] == ';') continue;
        size_t equals = content.find('=');
        if (equals == std::string::npos) continue;
        std::string key = trim(content.substr(0, equals));
        if (key.empty()) continue;
        // Trimming comes before unquoting, so blanks inside the quotes survive.
        values[key] = unquote(trim(content.substr(equals + 1)));
    }
    return values;
}

// A relative XDG_CONFIG_HOME is passed over in favour of HOME; an empty result means there is no
// place to look.
std::string Config::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/solitaire/config";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/solitaire/config";
    return "";
}

// Old values go before the read, so a failure does not leave settings from an earlier file.
bool Config::load(const std::string& path, std::string* reason) {
    state().values.clear();
    state().loaded = true;
    std::string text;
    RegularFile::Result read = RegularFile::read(path, kMaxBytes, text);
    if (!read.ok()) {
        logWarning("config", "cannot read the settings file %s: %s", path.c_str(),
                   read.reason(kMaxBytes).c_str());
        if (reason) *reason = read.reason(kMaxBytes);
        return false;
    }
    state().values = parse(text);
    logDebug("config", "read %zu settings from %s", state().values.size(), path.c_str());
    return true;
}

bool Config::loadDefault() {
    std::string path = defaultPath();
    std::string text;
    state().values.clear();
    state().loaded = true;
    if (path.empty()) return false;
    RegularFile::Result read = RegularFile::read(path, kMaxBytes, text);
    // Having no settings file is an ordinary case, so it is logged for debugging only, while other
    // failures warn.
    if (read.status == RegularFile::Status::Missing) {
        logDebug("config", "no settings file at %s", path.c_str());
        return false;
    }
    if (!read.ok()) {
        // Not fatal: the game runs on its built-in settings.
        logWarning("config", "ignored the settings file %s: %s", path.c_str(),
                   read.reason(kMaxBytes).c_str());
        return false;
    }
    state().values = parse(text);
    return true;
}

void Config::ensureLoaded() {
    if (!state().loaded) loadDefault();
}

std::string Config::get(const std::string& key, const std::string& fallback) {
    ensureLoaded();
    auto found = state().values.find(key);
    return found == state().values.end() ? fallback : found->second;
}

// Loading first matters: a later lazy load would clear the map and lose this value.
void Config::set(const std::string& key, const std::string& value) {
    ensureLoaded();
    state().values[key] = value;
}

// The next get or set reads the default file again, even if load had used another path.
void Config::reset() {
    state().values.clear();
    state().loaded = false;
}

}  // namespace engine
