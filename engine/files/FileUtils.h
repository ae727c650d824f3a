#pragma once

#include <string>
#include <vector>

namespace engine {

// Finds the game's resources by relative name under a list of search paths ("res", ...).
// Search paths are tried in order; with none set, names are looked up from the working
// directory. A relative name may not climb out of a search path with "..".
class FileUtils {
  public:
    static FileUtils* getInstance();
    static void destroyInstance();

    void addSearchPath(const std::string& dir);
    void setSearchPaths(const std::vector<std::string>& dirs);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The path of the first regular file found for the name; an absolute name is given
    // back unchanged. "" when nothing is found or the name is refused.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    // Writes to the path as given (not looked up through the search paths).
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;

    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    // True when a relative name, taken apart at '/', would step above its starting folder.
    static bool escapesRoot(const std::string& relativeName);

  private:
    FileUtils() = default;
    bool readFile(const std::string& filename, std::string& out) const;

    std::vector<std::string> searchPaths_;
};

}  // namespace engine
