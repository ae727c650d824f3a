#include "engine/net/CurlLibrary.h"

#ifdef SOLITAIRE_CURL_AT_RUN_TIME
#include <dlfcn.h>
#endif

#include <mutex>

namespace engine {

namespace {

#ifdef SOLITAIRE_CURL_AT_RUN_TIME
// The soname of libcurl 7.16 and later: every version with the calls below.
constexpr const char* kSoname = "libcurl.so.4";

template <typename Function>
bool bind(void* library, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function && missing.empty()) missing = name;
    return function != nullptr;
}

bool open(CurlLibrary& c, std::string& error) {
    void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = std::string("cannot open ") + kSoname + (why ? std::string(": ") + why : "");
        return false;
    }
    std::string missing;
    bool all = bind(library, "curl_global_init", c.global_init, missing);
    all = bind(library, "curl_easy_init", c.easy_init, missing) && all;
    all = bind(library, "curl_easy_setopt", c.easy_setopt, missing) && all;
    all = bind(library, "curl_easy_getinfo", c.easy_getinfo, missing) && all;
    all = bind(library, "curl_easy_cleanup", c.easy_cleanup, missing) && all;
    all = bind(library, "curl_easy_strerror", c.easy_strerror, missing) && all;
    all = bind(library, "curl_multi_init", c.multi_init, missing) && all;
    all = bind(library, "curl_multi_add_handle", c.multi_add_handle, missing) && all;
    all = bind(library, "curl_multi_remove_handle", c.multi_remove_handle, missing) && all;
    all = bind(library, "curl_multi_perform", c.multi_perform, missing) && all;
    all = bind(library, "curl_multi_poll", c.multi_poll, missing) && all;
    all = bind(library, "curl_multi_wakeup", c.multi_wakeup, missing) && all;
    all = bind(library, "curl_multi_info_read", c.multi_info_read, missing) && all;
    all = bind(library, "curl_multi_cleanup", c.multi_cleanup, missing) && all;
    if (!all) {
        // Too old a libcurl (curl_multi_wakeup came with 7.68): keep it open, use none of it.
        error = std::string(kSoname) + " has no " + missing;
        return false;
    }
    return true;
}
#else
bool open(CurlLibrary& c, std::string&) {
    c.global_init = curl_global_init;
    c.easy_init = curl_easy_init;
    c.easy_setopt = curl_easy_setopt;
    c.easy_getinfo = curl_easy_getinfo;
    c.easy_cleanup = curl_easy_cleanup;
    c.easy_strerror = curl_easy_strerror;
    c.multi_init = curl_multi_init;
    c.multi_add_handle = curl_multi_add_handle;
    c.multi_remove_handle = curl_multi_remove_handle;
    c.multi_perform = curl_multi_perform;
    c.multi_poll = curl_multi_poll;
    c.multi_wakeup = curl_multi_wakeup;
    c.multi_info_read = curl_multi_info_read;
    c.multi_cleanup = curl_multi_cleanup;
    return true;
}
#endif

}  // namespace

const CurlLibrary* CurlLibrary::get(std::string& error) {
    static CurlLibrary library;
    static std::string failure;
    static bool ok = false;
    static std::once_flag once;
    std::call_once(once, [] {
        ok = open(library, failure) && library.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!ok && failure.empty()) failure = "libcurl would not initialise";
    });
    if (!ok) error = failure;
    return ok ? &library : nullptr;
}

}  // namespace engine
