#pragma once

#include <functional>
#include <string>

namespace engine {

// The diagnostic log. Lines go to stderr (on Android: the Android log) as "[level] tag: message"
// when their level is at or above the threshold. The threshold starts at Info;
// SOLITAIRE_LOG=debug|info|warning|error in the environment changes it at first use.
class Log {
  public:
    enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };
    using Sink = std::function<void(Level, const std::string& tag, const std::string& message)>;

    // A sink receives every line that passes the threshold instead of stderr; an empty
    // function gives the lines back to stderr. Tests use it to look at what was logged.
    static void setSink(Sink sink);
    static void setLevel(Level level);
    static Level getLevel();
    static bool isEnabled(Level level);
    static void write(Level level, const char* tag, const std::string& message);
    static const char* levelName(Level level);
    // "debug", "info", "warning" or "error"; anything else (or null) gives the fallback.
    static Level levelFromName(const char* name, Level fallback);
};

void logDebug(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logInfo(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logWarning(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logError(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

}  // namespace engine
