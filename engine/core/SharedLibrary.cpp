/*
 * Opens a system library with dlopen and looks up its functions by name, remembering the first
 * missing one so a single check after all the binds can report it.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::open(const char* soname, std::string& error) {
    soname_ = soname;
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error = std::string("cannot open ") + soname + (why ? std::string(": ") + why : "");
        return false;
    }
    return true;
}

bool SharedLibrary::allBound(std::string& error) const {
    if (missing_.empty()) return true;
    error = soname_ + " has no " + missing_;
    return false;
}

// The handle test matters because RTLD_DEFAULT is null on Linux, so dlsym on a null handle would
// search the whole program.
void* SharedLibrary::symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace engine
