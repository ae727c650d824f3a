#pragma once

#include <string>
#include <vector>

namespace engine {

class HttpRequest;

// The outcome of one request, handed to its callback on the main thread.
class HttpResponse {
  public:
    explicit HttpResponse(HttpRequest* request) : request_(request) {}

    HttpRequest* getHttpRequest() const { return request_; }
    // True only for a transfer that completed with an HTTP status of 200 to 299.
    bool isSucceed() const { return succeed_; }
    // The HTTP status, 0 when no answer came.
    long getResponseCode() const { return responseCode_; }
    std::vector<char>* getResponseData() { return &data_; }
    // Why the transfer failed ("" when it did not fail at the transport level).
    const char* getErrorBuffer() const { return error_.c_str(); }

    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(long code) { responseCode_ = code; }
    void setErrorBuffer(const std::string& error) { error_ = error; }

  private:
    HttpRequest* request_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::string error_;
};

}  // namespace engine
