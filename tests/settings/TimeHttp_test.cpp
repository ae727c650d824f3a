/*
 * Checks how today's date is fetched from a time service and put into GameData. A fetch builds its
 * address from environment variables or the settings file, sends one request to a local server and
 * handles the reply on the main thread's queue, where a good timestamp sets today, the selected
 * day and, once, the first-play month. Bad replies must leave all of these unset, and the service
 * key must stay out of the log. With no service configured the device clock is used. The last two
 * tests call the conversion and the address builder directly.
 */
#include "daily/TimeHttp.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <utility>

#include "SettingsTestEnv.h"
#include "engine/core/MainThread.h"
#include "engine/files/Config.h"
#include "engine/net/HttpClient.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedEnv.h"

using engine::Config;
using engine::HttpClient;
using engine::MainThread;
using testing_support::LogCapture;
using testing_support::LoopbackHttpServer;
using testing_support::ScopedEnv;

namespace {

// An upper limit for waits that normally end far sooner, so a slow machine does not fail the
// tests.
constexpr std::chrono::seconds kPatience{20};
const std::string kKey = "ABCDEF123456";
constexpr std::int64_t kNewYear2016 = 1451606400;  // 2016-01-01 00:00:00 UTC

std::string percentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The length check makes sure two characters follow the percent sign; a cut-off escape is
        // copied as it stands. For example %2F becomes a slash.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

using Query = std::vector<std::pair<std::string, std::string>>;

// The path and the decoded query parameters of a request target, in their order.
std::pair<std::string, Query> splitTarget(const std::string& target) {
    size_t mark = target.find('?');
    Query query;
    std::string rest = mark == std::string::npos ? "" : target.substr(mark + 1);
    while (!rest.empty()) {
        size_t amp = rest.find('&');
        std::string part = rest.substr(0, amp);
        size_t eq = part.find('=');
        // Without an equals sign, find() gives npos and substr(0, npos) takes the whole part as
        // the name, with an empty value.
        query.emplace_back(percentDecode(part.substr(0, eq)),
                           eq == std::string::npos ? "" : percentDecode(part.substr(eq + 1)));
        rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
    }
    // With no question mark this returns the whole target, for the same npos reason.
    return {target.substr(0, mark), query};
}

// The device's time zone for one test.
class ScopedTimeZone {
  public:
    // Changing TZ alone is not enough: tzset() makes the C library read it again.
    explicit ScopedTimeZone(const char* zone) : env_(std::in_place, "TZ", zone) { tzset(); }
    ~ScopedTimeZone() {
        // The old value must be back before tzset() runs. A plain member would be destroyed only
        // after this body, and the library would keep the test's zone; the optional allows it to
        // be ended early.
        env_.reset();
        tzset();
    }

  private:
    std::optional<ScopedEnv> env_;
};

}  // namespace

// Points the time service settings at a local server for each test, on top of the fresh store of
// SettingsTest.
class TimeHttpTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        Config::reset();
        url.emplace("SOLITAIRE_TIME_URL", server.baseUrl());
        key.emplace("SOLITAIRE_TIME_KEY", kKey);
        // Half a second each, so the case where the server never answers ends quickly.
        HttpClient::getInstance()->setDefaultTimeouts(0.5, 0.5);
    }
    void TearDown() override {
        // The client goes first so that no request is still under way, then the queue is emptied
        // while this test's GameData and store are still in place. In another order a late reply
        // could set the date in the next test.
        HttpClient::destroyInstance();
        MainThread::drain();
        Config::reset();
        SettingsTest::TearDown();
    }
    // One launch's fetch, up to the handled reply.
    void fetch() {
        engine::RefPtr<TimeHttp> fetcher = TimeHttp::create();
        ASSERT_TRUE(fetcher);
        fetcher = nullptr;  // the request keeps it alive, as at start-up
        // Idle means the network part is over. The reply is handled only when the queue is drained
        // on this thread, so both steps are needed before looking at the date. A failed ASSERT
        // here leaves fetch() only, not the calling test.
        ASSERT_TRUE(HttpClient::getInstance()->waitUntilIdle(kPatience));
        MainThread::drain();
    }
    // A handled reply sets today and the selected day alike, so both are compared.
    void expectDate(int year, int month, int dayOfMonth) {
        GameData* d = data();
        EXPECT_EQ(d->getYear(), year);
        EXPECT_EQ(d->getMonth(), month);
        EXPECT_EQ(d->getDay(), dayOfMonth);
        EXPECT_EQ(d->getYearSelect(), year);
        EXPECT_EQ(d->getMonthSelect(), month);
        EXPECT_EQ(d->getDaySelect(), dayOfMonth);
    }
    void expectNoDate() {
        expectDate(0, 0, 0);
        EXPECT_EQ(data()->getFirstPlay(), 0);
    }

    // Members are destroyed in reverse order, so the variables set below are restored before the
    // server stops and the zone is put back last.
    ScopedTimeZone zone{"UTC0"};
    LoopbackHttpServer server;
    // Moves the default settings folder into the test's own directory, so a settings file of the
    // person running the tests is not picked up. The directory belongs to the base class and thus
    // exists before this line.
    std::optional<ScopedEnv> xdg{std::in_place, "XDG_CONFIG_HOME", dir.file("xdg")};
    // Optional because the server's address is needed first and tests swap the value. A new
    // emplace() destroys the old ScopedEnv before building the next, so the variable's earlier
    // value is put back before it is changed again.
    std::optional<ScopedEnv> url;
    std::optional<ScopedEnv> key;
    LogCapture log;
};

TEST_F(TimeHttpTest, AGoodReplySetsTodayAndTheSelectedDate) {
    server.answer(200, R"({"status":"OK","zoneName":"Europe/London","timestamp":1451606400})");
    fetch();
    expectDate(2016, 1, 1);
    EXPECT_EQ(data()->getFirstPlay(), 2016 * 12 + 1);
    EXPECT_FALSE(log.contains(kKey)) << log.text();
}

TEST_F(TimeHttpTest, TheRequestIsOneGetOfTheRootWithZoneFormatAndKey) {
    server.answer(200, R"({"timestamp":1451606400})");
    fetch();
    ASSERT_EQ(server.targets().size(), 1u);
    auto [path, query] = splitTarget(server.targets()[0]);
    EXPECT_EQ(path, "/");
    // Compared after decoding, and in order: later tests rely on the key being the last parameter.
    EXPECT_EQ(query, (Query{{"zone", "Europe/London"}, {"format", "json"}, {"key", kKey}}));
    EXPECT_TRUE(log.contains("[GET test1]")) << log.text();
}

// A reply of 200,000 nested arrays: 400 KB.
const std::string& deeplyNested() {
    // Static because a BadReply stores only a pointer to the text, which has to stay valid until
    // the test has run.
    static const std::string body =
        R"({"timestamp":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
    return body;
}

struct BadReply {
    const char* name;
    int status;  // -1: the server never answers, 0: nothing listens
    const char* body;
};

// GoogleTest finds this by name and argument type when it prints a parameter. Without it, the
// struct would be shown as raw bytes.
void PrintTo(const BadReply& reply, std::ostream* out) {
    *out << reply.name;
}

class TimeHttpFailureTest : public TimeHttpTest, public ::testing::WithParamInterface<BadReply> {};

TEST_P(TimeHttpFailureTest, LeavesTheDateUnsetAndLogsWithoutTheKey) {
    const BadReply& reply = GetParam();
    // Replaces the address from SetUp with a port that refuses connections; the fixture's server
    // stays up but is not asked.
    if (reply.status == 0)
        url.emplace("SOLITAIRE_TIME_URL",
                    "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::refusedPort()));
    else if (reply.status < 0)
        server.stayMute();
    else
        server.answer(reply.status, reply.body);
    fetch();
    expectNoDate();
    EXPECT_GE(log.countAtLeast(engine::Log::Level::Warning), 1u) << log.text();
    EXPECT_FALSE(log.contains(kKey)) << log.text();
}

// The first case carries a good body, so the status alone must reject it. 18446744073709551615 is
// 2^64 - 1 and does not fit a signed 64-bit number, while 9000000000000000000 does fit but lies
// beyond any year an int can hold. 946684799 is one second before 2000 began, and 253402300800 is
// the first second of year 10000, so both sit right at the edge of the accepted years.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TimeHttpFailureTest,
    ::testing::Values(BadReply{"ServerError", 500, R"({"timestamp":1451606400})"},
                      BadReply{"NotJson", 200, "<html>maintenance</html>"},
                      BadReply{"EmptyBody", 200, ""}, BadReply{"NotAnObject", 200, "[1451606400]"},
                      BadReply{"NoTimestamp", 200, R"({"status":"FAILED","message":"bad key"})"},
                      BadReply{"TimestampIsText", 200, R"({"timestamp":"1451606400"})"},
                      BadReply{"TimestampIsFraction", 200, R"({"timestamp":1451606400.5})"},
                      BadReply{"TimestampTooLarge", 200, R"({"timestamp":18446744073709551615})"},
                      BadReply{"NeverAnswers", -1, ""}, BadReply{"Refused", 0, ""},
                      // Parsing this by recursion overflows the stack of the running game.
                      BadReply{"NestedTooDeep", 200, deeplyNested().c_str()},
                      // Dates no clock of today's can show, each kept as today before.
                      BadReply{"Before2000", 200, R"({"timestamp":946684799})"},
                      BadReply{"Before1970", 200, R"({"timestamp":-86400})"},
                      BadReply{"Year10000", 200, R"({"timestamp":253402300800})"},
                      BadReply{"YearNearIntMax", 200, R"({"timestamp":67767976233000000})"},
                      BadReply{"PastEveryYear", 200, R"({"timestamp":9000000000000000000})"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TimeHttpTest, ATimestampAfter2038IsRead) {
    // The value is above 2147483647, the largest signed 32-bit number, so it is lost if any step
    // narrows it.
    server.answer(200, R"({"timestamp":4102444800})");  // 2100-01-01 00:00:00 UTC
    fetch();
    expectDate(2100, 1, 1);
}

TEST_F(TimeHttpTest, TheDateFollowsTheDevicesTimeZone) {
    // The zone is five hours behind UTC, so midnight on 1 January is still 19:00 on 31 December
    // there. The fixture's UTC zone returns when this object goes out of scope.
    ScopedTimeZone newYork("EST5");
    server.answer(200, R"({"timestamp":1451606400})");
    fetch();
    expectDate(2015, 12, 31);
}

TEST_F(TimeHttpTest, FirstPlayIsSetByTheFirstReplyOnly) {
    server.answer(200, R"({"timestamp":1451606400})");
    fetch();
    // Drops the singletons, so the first-play month must come from the file. The pointer stays
    // good through the next fetch, which works on this same instance.
    GameData* again = restart();
    server.answer(200, R"({"timestamp":1467331200})");  // 2016-07-01
    fetch();
    // July shows that the second reply was handled; the first-play month still stands for January
    // 2016, 24193.
    EXPECT_EQ(again->getMonth(), 7);
    EXPECT_EQ(again->getFirstPlay(), 2016 * 12 + 1);
}

// The first-play month decides which calendar days can be picked: a wrong date kept there
// would disable every day for good.
TEST_F(TimeHttpTest, AReplyOutsideTheKnownYearsNeverBecomesTheFirstPlayMonth) {
    server.answer(200, R"({"timestamp":253402300800})");  // year 10000
    fetch();
    // Had the bad month been kept, it would be in the file now and the good reply below could not
    // replace it.
    GameData* again = restart();
    server.answer(200, R"({"timestamp":1451606400})");
    fetch();
    EXPECT_EQ(again->getFirstPlay(), 2016 * 12 + 1);
}

TEST_F(TimeHttpTest, AFirstPlayMonthOutsideTheKnownYearsIsReplacedByTheNextGoodReply) {
    // This is 120001, the number for January of year 10000. At the next start it reads as 0, which
    // counts as not set, so the next good reply may fill it.
    engine::UserDefault::getInstance()->setIntegerForKey("firstplay", 10000 * 12 + 1);
    engine::UserDefault::getInstance()->flush();
    GameData* again = restart();
    EXPECT_EQ(again->getFirstPlay(), 0);
    server.answer(200, R"({"timestamp":1451606400})");
    fetch();
    EXPECT_EQ(again->getFirstPlay(), 2016 * 12 + 1);
}

TEST_F(TimeHttpTest, QuittingDoesNotWaitForAServiceThatNeverAnswers) {
    // Long enough that a timeout can't be what ends the request during the test.
    HttpClient::getInstance()->setDefaultTimeouts(60, 120);
    server.stayMute();
    TimeHttp::create();
    // Waits until the request has reached the server; otherwise the client might be destroyed
    // before there is anything to abort.
    ASSERT_TRUE(server.waitForRequests(1, kPatience));
    HttpClient::destroyInstance();
    MainThread::drain();
    expectNoDate();
    EXPECT_TRUE(log.contains("aborted")) << log.text();
    EXPECT_FALSE(log.contains("timed out")) << log.text();
}

TEST_F(TimeHttpTest, TheSettingsFileNamesTheServiceAndTheEnvironmentOverridesIt) {
    server.answer(200, R"({"timestamp":1451606400})");
    dir.write("my.conf", "time_url = " + server.baseUrl() + "/v2/get\ntime_key = CONFIGKEY000\n");
    // A null value takes the variable out of play, so the address and key come from the file.
    url.emplace("SOLITAIRE_TIME_URL", nullptr);
    key.emplace("SOLITAIRE_TIME_KEY", nullptr);
    ASSERT_TRUE(Config::load(dir.file("my.conf")));
    fetch();
    key.emplace("SOLITAIRE_TIME_KEY", "ENVKEY000000");
    fetch();
    auto targets = server.targets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(splitTarget(targets[0]).first, "/v2/get");
    // The key is the last query parameter, hence back().
    EXPECT_EQ(splitTarget(targets[0]).second.back().second, "CONFIGKEY000");
    EXPECT_EQ(splitTarget(targets[1]).second.back().second, "ENVKEY000000");
    EXPECT_FALSE(log.contains("CONFIGKEY000")) << log.text();
    EXPECT_FALSE(log.contains("ENVKEY000000")) << log.text();
}

TEST_F(TimeHttpTest, TheDefaultSettingsFileIsFoundUnderXdgConfigHome) {
    server.answer(200, R"({"timestamp":1451606400})");
    dir.write("xdg/solitaire/config",
              "time_url = " + server.baseUrl() + "\ntime_key = XDGKEY000000\n");
    url.emplace("SOLITAIRE_TIME_URL", nullptr);
    key.emplace("SOLITAIRE_TIME_KEY", nullptr);
    // No Config::load() here: the settings file must be found by the fetch itself, at
    // solitaire/config below XDG_CONFIG_HOME.
    fetch();
    ASSERT_EQ(server.targets().size(), 1u);
    EXPECT_EQ(splitTarget(server.targets()[0]).second.back().second, "XDGKEY000000");
    expectDate(2016, 1, 1);
}

TEST_F(TimeHttpTest, WithoutAServiceTodayComesFromTheDeviceClock) {
    url.emplace("SOLITAIRE_TIME_URL", nullptr);
    // The clock is read on both sides of the fetch, and the date may match either reading.
    std::time_t before = std::time(nullptr);
    fetch();
    std::time_t after = std::time(nullptr);
    EXPECT_TRUE(server.targets().empty());
    // Either side of a midnight that fell during the fetch.
    bool matched = false;
    for (std::time_t moment : {before, after}) {
        std::tm fields{};
        localtime_r(&moment, &fields);
        matched |= data()->getYear() == fields.tm_year + 1900 &&
                   data()->getMonth() == fields.tm_mon + 1 && data()->getDay() == fields.tm_mday;
    }
    EXPECT_TRUE(matched);
    EXPECT_EQ(data()->getDaySelect(), data()->getDay());
    EXPECT_EQ(data()->getFirstPlay(), data()->getYear() * 12 + data()->getMonth());
}

TEST_F(TimeHttpTest, AnEmptyServiceSettingFromTheEnvironmentMeansTheDeviceClock) {
    // The file names a working server, so a request would show up in targets() if the file won
    // over the environment.
    dir.write("xdg/solitaire/config", "time_url = " + server.baseUrl() + "\n");
    url.emplace("SOLITAIRE_TIME_URL", "");
    fetch();
    EXPECT_TRUE(server.targets().empty());
    EXPECT_NE(data()->getYear(), 0);
}

// Uses no fixture, so it sets up its own store folder and drops the singletons at the end;
// otherwise a later test could start with a store in this folder.
TEST(TimeHttpConversion, GivesTheMomentAsMonthDayHourMinuteYear) {
    ScopedTimeZone utc("UTC0");
    struct Case {
        std::int64_t timestamp;
        const char* text;
    };
    const Case cases[] = {
        {kNewYear2016, "0101000016"},
        {1700000000, "1114221323"},       // 2023-11-14 22:13:20
        {4102444800 - 60, "1231235999"},  // 2099-12-31 23:59
    };
    testing_support::TempDir dir;
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStoreDirectory(dir.path());
    for (const auto& c : cases) EXPECT_EQ(TimeHttp::timeStampToHReadble(c.timestamp), c.text);
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
}

TEST(TimeHttpUrl, AddsTheRootPathAndTheEscapedQuery) {
    struct Case {
        const char* base;
        const char* key;
        const char* url;
    };
    // A base address without a path gets a slash, even when a query follows the host directly. An
    // address that already has a query is extended with an ampersand instead of a second question
    // mark. Values are escaped, so the space and ampersand in a key become %20 and %26 and can't
    // split the query.
    const Case cases[] = {
        {"http://h", "K1", "http://h/?zone=Europe%2FLondon&format=json&key=K1"},
        {"http://h:80/", "K1", "http://h:80/?zone=Europe%2FLondon&format=json&key=K1"},
        {"https://h/v2.1/get", "A B&C",
         "https://h/v2.1/get?zone=Europe%2FLondon&format=json&key=A%20B%26C"},
        {"http://h/get?by=zone", "K",
         "http://h/get?by=zone&zone=Europe%2FLondon&format=json&key=K"},
        {"http://h?by=zone", "K", "http://h/?by=zone&zone=Europe%2FLondon&format=json&key=K"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeHttp::requestUrl(c.base, c.key), c.url) << c.base;
}
