#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

// The libcurl calls the HTTP client makes. On the desktop libcurl is opened on the first
// request (most runs make none: the game asks the network only for a configured time
// service), so starting the game neither links its thirty libraries nor keeps their pages;
// where curl is built into the program (Android) the calls are bound directly.
struct CurlLibrary {
    // The library, loaded and initialised once; null (with `error` set) when it cannot be.
    // Safe to call from any thread.
    static const CurlLibrary* get(std::string& error);
    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd*, unsigned int, int, int*) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
};

}  // namespace engine
