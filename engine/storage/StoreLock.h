#pragma once

#include <string>

namespace engine {

// One running game per store folder: two games writing one store would each overwrite
// the other's records. An advisory lock on <folder>/UserDefault.lock, taken at the start
// and held until the process ends (the system drops it then, even after a kill).
class StoreLock {
  public:
    static constexpr const char* kFileName = "UserDefault.lock";

    // True when this process holds the folder's lock (taking it again is a no-op), or when
    // no lock can be had at all (a folder it cannot write to, a file system without locks;
    // logged); false with a line for the player when another process holds the lock.
    static bool acquire(const std::string& folder, std::string& error);
};

}  // namespace engine
