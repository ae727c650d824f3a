/*
 * Fills a table of libcurl function pointers and initialises the library before handing the table
 * out. SOLITAIRE_CURL_AT_RUN_TIME decides whether open looks the functions up by name in a shared
 * library or takes the addresses of linked ones; callers of get use the table in the same way in
 * both cases.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

#ifdef SOLITAIRE_CURL_AT_RUN_TIME
// The soname of libcurl 7.16 and later: every version with the calls below.
constexpr const char* kSoname = "libcurl.so.4";

bool open(CurlLibrary& c, std::string& error) {
    SharedLibrary library;
    if (!library.open(kSoname, error)) return false;
    // A new member of CurlLibrary needs a line here and one in the other open, or it stays null in
    // one of the two builds.
    library.bind("curl_global_init", c.global_init);
    library.bind("curl_easy_init", c.easy_init);
    library.bind("curl_easy_setopt", c.easy_setopt);
    library.bind("curl_easy_getinfo", c.easy_getinfo);
    library.bind("curl_easy_cleanup", c.easy_cleanup);
    library.bind("curl_easy_strerror", c.easy_strerror);
    library.bind("curl_multi_init", c.multi_init);
    library.bind("curl_multi_add_handle", c.multi_add_handle);
    library.bind("curl_multi_remove_handle", c.multi_remove_handle);
    library.bind("curl_multi_perform", c.multi_perform);
    library.bind("curl_multi_poll", c.multi_poll);
    library.bind("curl_multi_wakeup", c.multi_wakeup);
    library.bind("curl_multi_info_read", c.multi_info_read);
    library.bind("curl_multi_cleanup", c.multi_cleanup);
    // Too old a libcurl (curl_multi_wakeup came with 7.68): keep it open, use none of it.
    return library.allBound(error);
}
#else
// The error is unused: a function that is absent here already stops the program from linking.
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
    return SharedLibrary::openOnce<CurlLibrary>(
        [](CurlLibrary& curl, std::string& failure) {
            // This has to come first, since global_init is itself one of the pointers it fills.
            if (!open(curl, failure)) return false;
            // libcurl must be initialised before its other calls are used, so a failure here
            // counts as having no library, even though the pointers are bound.
            if (curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) return true;
            failure = "libcurl would not initialise";
            return false;
        },
        error);
}

}  // namespace engine
