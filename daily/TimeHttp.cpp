/*
 * Finds out today's date and stores it in GameData, from the device clock or from a time service.
 * init() picks the source: the clock sets the date before create() returns, while a request sets
 * it later, when the reply reaches onHttpRequestCompleted(). Both ways end in
 * timeStampToHReadble(), the one place here that writes the date. A failed reply is logged and
 * GameData stays as it was.
 */
#include "daily/TimeHttp.h"

#include <rapidjson/document.h>
#include <cstdlib>
#include <ctime>

#include "engine/files/Config.h"
#include "engine/files/JsonText.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "settings/GameData.h"

namespace {

const char* kTag = "time";

std::string setting(const char* environment, const char* key) {
    // An environment variable wins even when empty: that is how a run turns the service off.
    if (const char* value = std::getenv(environment)) return value;
    return engine::Config::get(key);
}

// The key may turn up inside an error text; it is never logged.
std::string redacted(std::string text, const std::string& secret) {
    // An empty text is found at every position, so the loop below would never end.
    if (secret.empty()) return text;
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
        text.replace(at, secret.size(), "<key>");
    return text;
}

}  // namespace

engine::RefPtr<TimeHttp> TimeHttp::create() {
    engine::RefPtr<TimeHttp> fetcher(new TimeHttp());
    // When init() fails, the fetcher is given up and the caller gets null.
    return fetcher->init() ? fetcher : nullptr;
}

TimeHttp::~TimeHttp() = default;

std::string TimeHttp::serviceUrl() {
    return setting("SOLITAIRE_TIME_URL", "time_url");
}

std::string TimeHttp::serviceKey() {
    return setting("SOLITAIRE_TIME_KEY", "time_key");
}

bool TimeHttp::init() {
    if (!Node::init()) return false;
    std::string base = serviceUrl();
    if (base.empty()) {
        engine::logInfo(kTag, "no time service configured; today's date is the device's");
        timeStampToHReadble(static_cast<std::int64_t>(std::time(nullptr)));
        return true;
    }
    engine::RefPtr<engine::HttpRequest> request = engine::HttpRequest::create();
    request->setUrl(requestUrl(base, serviceKey()));
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setTag(kRequestTag);
    // The callback keeps this fetcher alive until the reply has been handled.
    engine::RefPtr<TimeHttp> self(this);
    request->setResponseCallback(
        [self](engine::HttpClient* client, engine::HttpResponse* response) {
            self->onHttpRequestCompleted(client, response);
        });
    engine::HttpClient::getInstance()->send(request);
    // True means only that the request was handed over; the date is not known yet.
    return true;
}

void TimeHttp::fail(const std::string& why) const {
    // The key is read again here, so the message is masked with the setting in force at this
    // moment.
    engine::logWarning(kTag, "no date from the time service: %s",
                       redacted(why, serviceKey()).c_str());
}

void TimeHttp::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // Without a response there is nothing to report, so not even a warning is logged.
    if (response == nullptr) return;
    if (!response->isSucceed()) {
        std::string error = response->getErrorBuffer();
        // The client's own error text is preferred; if it is empty, a reply with code 404 is
        // reported as "HTTP status 404".
        fail(error.empty() ? "HTTP status " + std::to_string(response->getResponseCode()) : error);
        return;
    }
    const std::vector<char>* data = response->getResponseData();
    std::string body(data->begin(), data->end());
    std::int64_t timestamp = 0;
    std::string problem;
    // problem is filled only when the reading fails, and timestamp only when it succeeds.
    if (!readTimestamp(body, timestamp, problem)) {
        fail(problem);
        return;
    }
    // The conversion logs its own warning before it returns an empty string; this one adds the
    // range of years accepted.
    if (timeStampToHReadble(timestamp).empty())
        fail("the moment " + std::to_string(timestamp) + " is outside the years " +
             std::to_string(GameData::kEarliestYear) + " to " +
             std::to_string(GameData::kLatestYear));
}

bool TimeHttp::readTimestamp(const std::string& body, std::int64_t& timestamp,
                             std::string& problem) {
    rapidjson::Document document;
    std::string parseProblem;
    if (!engine::JsonText::parse(body, document, parseProblem) || !document.IsObject()) {
        problem = "the reply is not a JSON object";
        if (!parseProblem.empty()) problem += " (" + parseProblem + ")";
        return false;
    }
    if (!document.HasMember("timestamp")) {
        problem = "the reply has no \"timestamp\"";
        return false;
    }
    // 64 bits: a 32-bit reading would fail from January 2038 on.
    const rapidjson::Value& value = document["timestamp"];
    // Rejects a quoted number as well as one with a fraction, such as 1.5. GetInt64() may be
    // called only on a value that passed this check.
    if (!value.IsInt64()) {
        problem = "the reply's \"timestamp\" is not an integer";
        return false;
    }
    timestamp = value.GetInt64();
    return true;
}

std::string TimeHttp::timeStampToHReadble(std::int64_t timestamp) {
    std::time_t moment = static_cast<std::time_t>(timestamp);
    std::tm fields{};
    // The date is taken in the time zone of the device. A null result means that the year does not
    // fit into the fields.
    if (localtime_r(&moment, &fields) == nullptr) {
        engine::logWarning(kTag, "the moment %lld has no calendar date",
                           static_cast<long long>(timestamp));
        return "";
    }
    // Outside the known years the service or the clock is wrong; its date would also be
    // kept as the first-play month for good.
    const long long year = fields.tm_year + 1900LL;  // tm_year may be near INT_MAX
    if (year < GameData::kEarliestYear || year > GameData::kLatestYear) {
        engine::logWarning(kTag, "the moment %lld falls in the year %lld; no date taken",
                           static_cast<long long>(timestamp), year);
        return "";
    }
    char text[30];
    // Month, day, hour, minute and two-digit year: 5 March 2024, 14:07 gives "0305140724".
    std::strftime(text, sizeof text, "%m%d%H%M%y", &fields);
    GameData* data = GameData::getInstance();
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024. setFirstPlay() is
    // passed no date, so today is stored before it is called. The selection then starts out on
    // today.
    data->setYear(fields.tm_year + 1900);
    data->setMonth(fields.tm_mon + 1);
    data->setDay(fields.tm_mday);
    data->setFirstPlay();
    data->setYearSelect(fields.tm_year + 1900);
    data->setMonthSelect(fields.tm_mon + 1);
    data->setDaySelect(fields.tm_mday);
    engine::logDebug(kTag, "today is %04d-%02d-%02d", fields.tm_year + 1900, fields.tm_mon + 1,
                     fields.tm_mday);
    return text;
}

std::string TimeHttp::urlEscape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string escaped;
    // Taken as unsigned, a byte above 127 stays positive; as a negative char it would give a wrong
    // index into hex.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            escaped += static_cast<char>(c);
        } else {
            // The high half of the byte comes first: '/' is 0x2F and becomes "%2F".
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return escaped;
}

std::string TimeHttp::requestUrl(const std::string& base, const std::string& key) {
    std::string url = base;
    size_t scheme = url.find("://");
    // Skips the three characters of "://", whose slashes would otherwise pass for the start of a
    // path.
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    if (url.find('/', hostStart) == std::string::npos) {
        // No path: the service's root, before any query the base may carry.
        size_t query = url.find('?', hostStart);
        if (query == std::string::npos)
            url.push_back('/');
        else
            url = url.substr(0, query) + std::string("/") + url.substr(query);
    }
    // A base that brings its own query is extended with '&': "host?a=1" has become "host/?a=1"
    // above and goes on as "host/?a=1&zone=".
    url.push_back(url.find('?') == std::string::npos ? '?' : '&');
    url.append("zone=").append(urlEscape("Europe/London"));
    url.append("&format=json&key=").append(urlEscape(key));
    return url;
}
