#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

// HTTP over libcurl on one worker thread that takes the requests in the order they were
// sent. A request's callback runs on the main thread, inside the frame that drains
// MainThread after the transfer ended. Quitting (destroyInstance) aborts a transfer in
// flight at once instead of waiting for it, and drops the callbacks not yet run.
// Only a URL's host and path are ever logged: its query may carry an API key.
class HttpClient {
  public:
    static HttpClient* getInstance();
    static void destroyInstance();

    void send(RefPtr<HttpRequest> request);

    // Time-outs in seconds for requests that do not set their own, taken at send().
    static constexpr double kDefaultConnectTimeout = 10.0;
    static constexpr double kDefaultTotalTimeout = 20.0;
    void setDefaultTimeouts(double connectSeconds, double totalSeconds);
    double getDefaultConnectTimeout() const { return connectTimeout_; }
    double getDefaultTotalTimeout() const { return totalTimeout_; }

    // Blocks until every request sent so far has ended and its completion has been posted to
    // the main thread, at most `limit`; false when time ran out. For tests and the scripted
    // driver, which must wait for the network without spinning.
    bool waitUntilIdle(std::chrono::milliseconds limit);

    // "host/path" of a URL: no scheme, no user, no query, no fragment.
    static std::string describeUrl(const std::string& url);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

  private:
    HttpClient();
    ~HttpClient();

    struct Worker;
    std::unique_ptr<Worker> worker_;
    double connectTimeout_ = kDefaultConnectTimeout;
    double totalTimeout_ = kDefaultTotalTimeout;
};

}  // namespace engine
