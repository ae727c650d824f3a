#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Learns today's date once per launch and writes it into GameData as today and as the
// calendar's selected date. With a time service configured it asks the service (one GET,
// no retry; a failure leaves the date unset). With none configured it takes the device
// clock, so the daily challenge works out of the box.
//
// Settings: the service's base address and API key come from SOLITAIRE_TIME_URL and
// SOLITAIRE_TIME_KEY when set, else from "time_url" and "time_key" in the settings file
// (engine::Config). The key is never written to the log.
class TimeHttp : public engine::Node {
  public:
    static engine::RefPtr<TimeHttp> create();
    ~TimeHttp() override;
    bool init() override;

    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    // Writes the local date of the moment into GameData and returns it as "%m%d%H%M%y".
    // A moment the calendar cannot hold, or outside the known years, writes nothing and
    // gives "".
    static std::string timeStampToHReadble(std::int64_t timestamp);

    static constexpr const char* kRequestTag = "GET test1";
    static std::string serviceUrl();
    static std::string serviceKey();
    // The base address with path "/" when it has none, and the query zone, format, key.
    static std::string requestUrl(const std::string& base, const std::string& key);
    // Percent-encodes everything but the unreserved characters of RFC 3986.
    static std::string urlEscape(const std::string& text);
    // The timestamp of a reply body; false for anything but a JSON object whose "timestamp"
    // is an integer.
    static bool readTimestamp(const std::string& body, std::int64_t& timestamp,
                              std::string& problem);

  protected:
    TimeHttp() = default;

  private:
    void fail(const std::string& why) const;
};
