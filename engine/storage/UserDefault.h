#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

// The durable key/value store of the player's settings and records: one small JSON object
// in <store directory>/UserDefault.json. Setters change memory only; flush() makes the
// whole store durable at once: it writes a temporary file next to the store, syncs it,
// renames it over the store and syncs the folder, so a crash or a kill at any moment leaves
// either the old or the new file. A file whose contents are damaged (not a store document,
// nested too deep, too large) is renamed aside (UserDefault.json.damaged-<n>), one line is
// logged and the defaults are used. A file that cannot be read at all (permissions, not a
// regular file) is left untouched: the run starts from the defaults, says so once, and
// never writes over it.
class UserDefault {
  public:
    static UserDefault* getInstance();
    // Drops the instance without flushing, as the end of the process would (tests use it
    // to read the store back as a fresh start does).
    static void destroyInstance();
    // Where the store lives; call before the first getInstance(). Defaults to
    // $XDG_DATA_HOME/solitaire, else ~/.local/share/solitaire.
    static void setStoreDirectory(const std::string& dir);
    static std::string getStoreDirectory();
    static std::string getStorePath();
    static constexpr const char* kFileName = "UserDefault.json";

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }

    // Writes the store if anything changed since the last flush; false when it could not,
    // or when the store on disk could not be read and is kept as it is.
    bool flush();
    // True when the store on disk could not be read and this run keeps to memory.
    bool isDetached() const { return detached_; }

    // The store's way of writing any file of its folder (the saved games use it too): the
    // folder is made if needed, then the same temporary file, sync and rename as flush().
    // False when it could not; the file is then as it was.
    static bool writeFileDurably(const std::string& path, const std::string& text);
    // Renames a file that cannot be used to <path>.damaged-<n>, the first n not taken; the
    // new name, or "" when it could not be moved.
    static std::string setFileAside(const std::string& path);

    using Value = std::variant<int, bool, std::string>;
    // Text of the store as it would be written; parse() reads it back, false on damage.
    static std::string serialize(const std::map<std::string, Value>& values);
    static bool parse(const std::string& text, std::map<std::string, Value>& values);

  private:
    UserDefault() = default;
    void load();
    void setAside(const std::string& reason);
    template <typename T>
    T get(const std::string& key, T defaultValue) const;
    void put(const std::string& key, Value value);

    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool detached_ = false;
};

}  // namespace engine
