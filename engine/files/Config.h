#pragma once

#include <map>
#include <string>

namespace engine {

// The game's own settings file: lines of "key = value"; blank lines and lines starting with
// '#' or ';' are skipped; a value may be wrapped in double quotes. A later line wins.
//
// The file is $XDG_CONFIG_HOME/solitaire/config, or ~/.config/solitaire/config when
// XDG_CONFIG_HOME is unset, unless load() was given another one (the game's --config). The
// first get() before any load() reads that default file; a missing default file simply
// leaves every setting empty.
class Config {
  public:
    // Replaces the settings with those of the file; false (and a logged line) when the file
    // cannot be read or is not a regular file of at most 1 MiB, in which case the settings
    // are left empty and reason (when given) says why.
    static bool load(const std::string& path, std::string* reason = nullptr);
    static bool loadDefault();
    static std::string defaultPath();

    static std::string get(const std::string& key, const std::string& fallback = "");
    static void set(const std::string& key, const std::string& value);
    // Forgets every setting; the next get() reads the default file again (tests).
    static void reset();

    // Parses the text of a settings file; exposed for tests.
    static std::map<std::string, std::string> parse(const std::string& text);

  private:
    static void ensureLoaded();
};

}  // namespace engine
