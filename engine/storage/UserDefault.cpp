/*
 * Holds typed values in a map and keeps that map as one JSON file. The first getInstance() call
 * creates the instance and runs load(), which fills values_ through parse(). Getters read the map;
 * setters and deleteValueForKey() change it and raise dirty_, which tells flush() there is
 * something to write. load() has two ways out of trouble: damaged contents are moved aside so that
 * a new file can take their place, while an unreadable file sets detached_, which stops flush()
 * from writing.
 */
#include "engine/storage/UserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/files/JsonText.h"
#include "engine/files/RegularFile.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

const char* kTag = "store";

UserDefault*& instance() {
    static UserDefault* store = nullptr;
    return store;
}

std::string& storeDirectory() {
    static std::string dir;
    return dir;
}

// A relative XDG_DATA_HOME is ignored, since it would name a different folder for each working
// directory. With HOME unset or empty too, the store lands in the current directory.
std::string defaultDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/solitaire";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/solitaire";
    return ".";
}

// lstat looks at the name itself, so a symbolic link whose target is gone still counts as
// existing. setFileAside() needs this, because rename() would replace such a link.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// mkdir -p: the store folder may be several levels below an existing one.
bool makeDirectories(const std::string& dir) {
    if (dir.empty() || exists(dir)) return true;
    size_t slash = dir.find_last_of('/');
    // With only /a present, /a/b/c first recurses to /a/b, which finds /a and is made, and then
    // /a/b/c is made. The slash > 0 test ends the recursion at a folder directly under the root.
    if (slash != std::string::npos && slash > 0 && !makeDirectories(dir.substr(0, slash)))
        return false;
    return ::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

// A store of many years of daily records is well under a megabyte.
constexpr size_t kMaxBytes = 16 << 20;

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    // write() may take only part of the text, so the loop goes on from done; an interrupted call
    // is repeated. A result of 0 counts as failure, or the loop could spin without progress.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename changes the folder, not the file, so syncing the file alone does not make the new name
// durable.
bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeDurably(const std::string& dir, const std::string& path, const std::string& text) {
    // The temporary file is in the same folder because rename() replaces its target in one step
    // only within one file system. O_TRUNC empties one left behind by a killed run.
    std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data must reach the disk before the rename; otherwise a power loss could leave the
    // store's name on an empty or partial file.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close() stands first so that it runs even after a failed write; its own error also counts as
    // a failure.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return syncDirectory(dir);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (instance() == nullptr) {
        instance() = new UserDefault();
        instance()->load();
    }
    return instance();
}

void UserDefault::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

void UserDefault::setStoreDirectory(const std::string& dir) {
    if (instance() != nullptr)
        logWarning(kTag, "store folder changed after first use; it applies from the next start");
    storeDirectory() = dir;
}

std::string UserDefault::getStoreDirectory() {
    return storeDirectory().empty() ? defaultDirectory() : storeDirectory();
}

std::string UserDefault::getStorePath() {
    return getStoreDirectory() + "/" + kFileName;
}

void UserDefault::load() {
    std::string text;
    std::string path = getStorePath();
    RegularFile::Result read = RegularFile::read(path, kMaxBytes, text);
    switch (read.status) {
        case RegularFile::Status::Missing:
            return;
        case RegularFile::Status::NotRegular:
        case RegularFile::Status::Unreadable:
            // The records may be intact behind a permission or a wrong kind of file: leave
            // them as they are and keep this run's changes in memory only.
            detached_ = true;
            logWarning(kTag,
                       "the store %s cannot be read (%s); left it untouched, this run starts "
                       "from the defaults and saves nothing",
                       path.c_str(), read.reason(kMaxBytes).c_str());
            return;
        case RegularFile::Status::TooLarge:
            setAside(read.reason(kMaxBytes));
            return;
        case RegularFile::Status::Ok:
            break;
    }
    if (!parse(text, values_)) {
        values_.clear();
        setAside("not a store document");
    }
}

void UserDefault::setAside(const std::string& reason) {
    std::string path = getStorePath();
    std::string aside = setFileAside(path);
    if (!aside.empty()) {
        logWarning(kTag, "the store %s could not be read (%s); kept it as %s and started afresh",
                   path.c_str(), reason.c_str(), aside.c_str());
    } else {
        logWarning(kTag, "the store %s could not be read (%s) nor set aside; started afresh",
                   path.c_str(), reason.c_str());
    }
}

template <typename T>
T UserDefault::get(const std::string& key, T defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    // An entry stored as another type gives the default: after setIntegerForKey("x", 1),
    // getBoolForKey("x") returns false, not a converted 1.
    const T* value = std::get_if<T>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    return get<int>(key, defaultValue);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    return get<bool>(key, defaultValue);
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    return get<std::string>(key, defaultValue);
}

void UserDefault::put(const std::string& key, Value value) {
    auto found = values_.find(key);
    // Setting an equal value leaves dirty_ alone, which spares flush() a disk write. Variants
    // holding different types compare unequal, so true replaces a stored 1.
    if (found != values_.end() && found->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    put(key, value);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    put(key, value);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    put(key, value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (values_.erase(key) != 0) dirty_ = true;
}

std::string UserDefault::setFileAside(const std::string& path) {
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        if (!exists(aside)) break;
    }
    return ::rename(path.c_str(), aside.c_str()) == 0 ? aside : "";
}

bool UserDefault::writeFileDurably(const std::string& path, const std::string& text) {
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    if (dir.empty()) dir = "/";
    return makeDirectories(dir) && writeDurably(dir, path, text);
}

bool UserDefault::flush() {
    // This comes before the detached_ test, so a detached store with no changes still reports
    // success.
    if (!dirty_) return true;
    if (detached_) return false;
    std::string dir = getStoreDirectory();
    if (!makeDirectories(dir) || !writeDurably(dir, getStorePath(), serialize(values_))) {
        logError(kTag, "could not write the store %s: %s", getStorePath().c_str(),
                 std::strerror(errno));
        return false;
    }
    // Cleared only after success: a failed write leaves dirty_ set, and the next flush() tries
    // again.
    dirty_ = false;
    return true;
}

std::string UserDefault::serialize(const std::map<std::string, Value>& values) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : values) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        // A Value holds one type at a time, so one of these three tests matches and each key gets
        // exactly one value. Explicit sizes keep text with embedded zero bytes whole.
        if (const int* i = std::get_if<int>(&value)) writer.Int(*i);
        if (const bool* b = std::get_if<bool>(&value)) writer.Bool(*b);
        if (const std::string* s = std::get_if<std::string>(&value))
            writer.String(s->c_str(), static_cast<rapidjson::SizeType>(s->size()));
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool UserDefault::parse(const std::string& text, std::map<std::string, Value>& values) {
    rapidjson::Document document;
    std::string problem;
    if (!JsonText::parse(text, document, problem) || !document.IsObject()) return false;
    values.clear();
    // By index: comparing RapidJSON's member iterators is ambiguous in C++20.
    const auto members = document.MemberBegin();
    for (rapidjson::SizeType i = 0; i < document.MemberCount(); ++i) {
        const auto& member = members[i];
        std::string key(member.name.GetString(), member.name.GetStringLength());
        const auto& v = member.value;
        // Numbers outside the int range or with a fraction, such as 3000000000 or 1.5, match no
        // branch and are left out. If a name occurs twice, the later usable entry wins.
        if (v.IsBool()) {
            values[key] = v.GetBool();
        } else if (v.IsInt()) {
            values[key] = v.GetInt();
        } else if (v.IsString()) {
            values[key] = std::string(v.GetString(), v.GetStringLength());
        }
        // Other kinds are nobody's entries; they are dropped at the next flush.
    }
    return true;
}

}  // namespace engine
