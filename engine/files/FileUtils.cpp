/*
 * Turns resource names into paths and reads or writes whole files. Both public readers go through
 * readFile, which gets a path from fullPathForFilename and leaves the capped read to RegularFile;
 * an empty path stands for a name that was refused or not found. The lookup walks searchPaths_, so
 * the order in which folders were added decides which of two equal names wins. The single instance
 * is made on first use, and pointers to it are dead after destroyInstance.
 */
#include "engine/files/FileUtils.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/files/RegularFile.h"
#include "engine/log/Log.h"

#ifdef __ANDROID__
#include <SDL_rwops.h>
#endif

namespace engine {

namespace {

// Hands out a reference to the pointer itself, so destroyInstance can null it and a later
// getInstance builds a fresh object.
FileUtils*& instance() {
    static FileUtils* utils = nullptr;
    return utils;
}

#ifdef __ANDROID__
// On a phone the resources stay packed in the APK's assets, where no stat() sees them; SDL
// opens them by their path relative to the assets' root (the images, sounds and fonts it
// loads itself go the same way).
SDL_RWops* openAsset(const std::string& path) {
    // Asset names are relative to the assets' root, so an absolute path cannot name one.
    if (path.empty() || path.front() == '/') return nullptr;
    return SDL_RWFromFile(path.c_str(), "rb");
}

bool readAsset(const std::string& path, std::string& out) {
    SDL_RWops* asset = openAsset(path);
    if (asset == nullptr) return false;
    out.clear();
    char buffer[16384];
    size_t got = 0;
    while ((got = SDL_RWread(asset, buffer, 1, sizeof buffer)) > 0) out.append(buffer, got);
    SDL_RWclose(asset);
    return true;
}
#endif

bool isRegularFile(const std::string& path) {
    struct stat info {};
    // Whatever stat() finds decides: a folder of that name gives false and the assets are not
    // tried.
    if (::stat(path.c_str(), &info) == 0) return S_ISREG(info.st_mode);
#ifdef __ANDROID__
    if (SDL_RWops* asset = openAsset(path)) {
        SDL_RWclose(asset);
        return true;
    }
#endif
    return false;
}

std::string join(const std::string& dir, const std::string& name) {
    // With no folder the name stays relative to the working directory; "res" and "res/" both give
    // "res/a.png" for "a.png".
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (instance() == nullptr) instance() = new FileUtils();
    return instance();
}

void FileUtils::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

void FileUtils::addSearchPath(const std::string& dir) {
    searchPaths_.push_back(dir);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    searchPaths_ = dirs;
}

bool FileUtils::escapesRoot(const std::string& relativeName) {
    int depth = 0;
    std::stringstream parts(relativeName);
    std::string part;
    // The depth is tested after each part, not at the end: "a/../b" runs 1, 0, 1 and is accepted,
    // while "../a" would end at 0 but is caught at -1.
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == ".") continue;
        depth += part == ".." ? -1 : 1;
        if (depth < 0) return true;
    }
    return false;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return filename;
    if (escapesRoot(filename)) {
        logWarning("files", "refused a name that leaves the resource folders: %s",
                   filename.c_str());
        return "";
    }
    if (searchPaths_.empty()) return isRegularFile(filename) ? filename : "";
    for (const auto& dir : searchPaths_) {
        std::string candidate = join(dir, filename);
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    // The second check matters for absolute names, which the lookup returns without testing them.
    return !path.empty() && isRegularFile(path);
}

bool FileUtils::readFile(const std::string& filename, std::string& out) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return false;
    // The largest resource is a few megabytes; a bigger file is not one of ours.
    constexpr std::size_t kMaxBytes = 64 << 20;
    RegularFile::Result read = RegularFile::read(path, kMaxBytes, out);
#ifdef __ANDROID__
    // Resources inside the package are no files of the file system.
    if (read.status == RegularFile::Status::Missing ||
        read.status == RegularFile::Status::Unreadable)
        return readAsset(path, out);
#endif
    if (!read.ok() && read.status != RegularFile::Status::Missing)
        logWarning("files", "cannot read %s: %s", path.c_str(), read.reason(kMaxBytes).c_str());
    return read.ok();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    if (!readFile(filename, text)) return "";
    return text;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string bytes;
    if (!readFile(filename, bytes)) return {};
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    std::ofstream out(fullPath, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << data;
    // Closing flushes the buffer, so a write that fails only then still shows up in fail().
    out.close();
    return !out.fail();
}

}  // namespace engine
