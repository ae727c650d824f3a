#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {

class HttpClient;
class HttpResponse;

// One request for HttpClient. The client holds it (a reference) from send() until its
// completion has run on the main thread. The worker thread reads it meanwhile, so a request
// is not changed after send().
class HttpRequest : public Ref {
  public:
    enum class Type { GET };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    static RefPtr<HttpRequest> create() { return RefPtr<HttpRequest>(new HttpRequest()); }
    HttpRequest() = default;

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const char* getTag() const { return tag_.c_str(); }
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getCallback() const { return callback_; }
    // Seconds for connecting and for the whole transfer; 0 (the start value) leaves that one
    // to the client's default (HttpClient::setDefaultTimeouts).
    void setTimeouts(double connectSeconds, double totalSeconds);
    double getConnectTimeout() const { return connectTimeout_; }
    double getTotalTimeout() const { return totalTimeout_; }

  private:
    std::string url_;
    Type type_ = Type::GET;
    std::string tag_;
    Callback callback_;
    double connectTimeout_ = 0;
    double totalTimeout_ = 0;
};

}  // namespace engine
