/*
 * Sends requests from the HTTP client to a server on the loopback interface and checks what comes
 * back to their callbacks. A test builds a request whose callback copies the response into an
 * Outcome, sends it, waits until the client is idle and then drains the main-thread queue, because
 * the callback runs in that drain. The tests of quitting destroy the client before the drain and
 * expect no callback. The client is a singleton, so the fixture destroys it after each test to
 * keep changed default time-outs from reaching the next one.
 */
#include "engine/net/HttpClient.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/MainThread.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::MainThread;
using engine::RefPtr;
using testing_support::LogCapture;
using testing_support::LoopbackHttpServer;

namespace {

// A generous bound so that a broken client fails the test instead of hanging it.
constexpr std::chrono::seconds kPatience{20};

// The start values tell "no callback ran" from a reported failure: code stays -1 without a
// callback, while a request that got no reply reports 0.
struct Outcome {
    int calls = 0;
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

// The callback holds a reference to the outcome, which must therefore outlive any drain that may
// still run it. The body is copied so that the checks can read it after the callback has returned.
RefPtr<HttpRequest> makeRequest(const std::string& url, Outcome& outcome,
                                const std::string& tag = "test") {
    RefPtr<HttpRequest> request = HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    request->setTag(tag);
    request->setResponseCallback([&outcome](HttpClient*, HttpResponse* response) {
        ++outcome.calls;
        outcome.succeed = response->isSucceed();
        outcome.code = response->getResponseCode();
        outcome.body.assign(response->getResponseData()->begin(),
                            response->getResponseData()->end());
        outcome.error = response->getErrorBuffer();
        outcome.tag = response->getHttpRequest()->getTag();
        outcome.thread = std::this_thread::get_id();
    });
    return request;
}

}  // namespace

class HttpClientTest : public ::testing::Test {
  protected:
    // By now the Outcome locals of the test body are gone, and a late callback would write through
    // a dangling reference. Destroying the client first drops its pending completions, so the
    // drain has none of them left to run.
    void TearDown() override {
        HttpClient::destroyInstance();
        MainThread::drain();
    }
    HttpClient* client() { return HttpClient::getInstance(); }
    // Waiting comes first: once the client is idle its completions are queued, and a single drain
    // delivers them. A failed assertion here leaves only this helper, so the test body still runs
    // on to its own checks.
    void finish() {
        ASSERT_TRUE(client()->waitUntilIdle(kPatience));
        MainThread::drain();
    }
    LoopbackHttpServer server;
};

TEST_F(HttpClientTest, AGoodReplyReachesTheCallbackOnTheMainThreadAtDrain) {
    server.answer(200, R"({"timestamp": 1})");
    Outcome outcome;
    client()->send(
        makeRequest(server.baseUrl() + "/v2/time?zone=Europe%2FLondon", outcome, "GET test1"));
    ASSERT_TRUE(client()->waitUntilIdle(kPatience));
    EXPECT_EQ(outcome.calls, 0);  // nothing runs behind the main thread's back
    MainThread::drain();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.succeed);
    EXPECT_EQ(outcome.code, 200);
    EXPECT_EQ(outcome.body, R"({"timestamp": 1})");
    EXPECT_EQ(outcome.tag, "GET test1");
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    // The query arrives exactly as written: %2F is neither decoded to a slash nor escaped a second
    // time.
    EXPECT_EQ(server.targets(), (std::vector<std::string>{"/v2/time?zone=Europe%2FLondon"}));
}

// RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does not
// load it. A successful dlopen still adds a reference, which dlclose gives back.
bool curlIsLoaded() {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (library) dlclose(library);
    return library != nullptr;
}

// Most runs of the game ask the network nothing; they must not pay for libcurl's libraries.
TEST_F(HttpClientTest, LibcurlIsOpenedByTheFirstRequestNotBefore) {
    // With the library already loaded, the check before the first request could not hold, whatever
    // the client does.
    if (curlIsLoaded()) GTEST_SKIP() << "an earlier test in this process loaded libcurl";
    server.answer(200, "ok");
    Outcome outcome;
    client()->setDefaultTimeouts(5, 5);
    EXPECT_FALSE(curlIsLoaded()) << "the client itself needs no libcurl";
    client()->send(makeRequest(server.baseUrl() + "/", outcome));
    finish();
    EXPECT_TRUE(outcome.succeed);
    EXPECT_TRUE(curlIsLoaded());
}

TEST_F(HttpClientTest, RequestsAreServedInTheOrderSent) {
    server.answer(200, "ok");
    // Sized up front, because the callbacks keep references to the elements and a growing vector
    // would move them.
    std::vector<Outcome> outcomes(3);
    for (int i = 0; i < 3; ++i)
        client()->send(makeRequest(server.baseUrl() + "/" + std::to_string(i), outcomes[i]));
    finish();
    EXPECT_EQ(server.targets(), (std::vector<std::string>{"/0", "/1", "/2"}));
    for (const auto& outcome : outcomes) EXPECT_EQ(outcome.calls, 1);
}

// A positive status is what the server answers with. The expected code is 0 where no reply
// arrives, but 200 for the huge reply: its status was received although the request fails.
struct Failure {
    const char* name;
    int status;  // 0: nothing listens; -1: the server never answers; -2: a huge reply
    long expectedCode;
};

void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.name;
}

class HttpFailureTest : public HttpClientTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(HttpFailureTest, IsReportedAsNoSuccess) {
    const Failure& failure = GetParam();
    std::string url = server.baseUrl() + "/";
    if (failure.status == 0) url = "http://127.0.0.1:" + std::to_string(server.refusedPort()) + "/";
    if (failure.status == -1) server.stayMute();
    // 5 * 1024 * 1024 is 5,242,880 bytes, which the client must refuse despite the status 200.
    if (failure.status == -2) server.answer(200, std::string(5 * 1024 * 1024, 'x'));
    if (failure.status > 0) server.answer(failure.status, "<html>error</html>", "text/html");
    Outcome outcome;
    RefPtr<HttpRequest> request = makeRequest(url, outcome);
    // Keeps the case of the mute server to about half a second instead of the client's default.
    request->setTimeouts(0.5, 0.5);
    client()->send(request);
    finish();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.succeed);
    EXPECT_EQ(outcome.code, failure.expectedCode);
    // Where the server did answer with an error status, the code tells the story and the error
    // text is left unchecked. The other three kinds must come with a message.
    if (failure.status <= 0) {
        EXPECT_NE(outcome.error, "");
    }
    if (failure.status == -1) {
        EXPECT_NE(outcome.error.find("timed out"), std::string::npos) << outcome.error;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HttpFailureTest,
                         ::testing::Values(Failure{"ServerError", 500, 500},
                                           Failure{"NotFound", 404, 404},
                                           Failure{"Redirect", 304, 304}, Failure{"Refused", 0, 0},
                                           Failure{"NeverAnswers", -1, 0},
                                           Failure{"HugeReply", -2, 200}),
                         [](const auto& param) { return std::string(param.param.name); });

// The built-in defaults are in seconds and are read before anything changes them. makeRequest sets
// no time-outs, so the 0.3 seconds set on the client must apply; the default total of 20 seconds
// would be as long as kPatience.
TEST_F(HttpClientTest, RequestsWithoutTimeOutsOfTheirOwnTakeTheClientsDefaults) {
    EXPECT_EQ(client()->getDefaultConnectTimeout(), 10.0);
    EXPECT_EQ(client()->getDefaultTotalTimeout(), 20.0);
    server.stayMute();
    client()->setDefaultTimeouts(0.3, 0.3);
    Outcome outcome;
    client()->send(makeRequest(server.baseUrl() + "/", outcome));
    finish();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.succeed);
    EXPECT_NE(outcome.error.find("timed out"), std::string::npos) << outcome.error;
}

TEST_F(HttpClientTest, QuittingAbortsATransferThatNeverEndsAndDropsItsCallback) {
    LogCapture capture;
    server.stayMute();
    Outcome outcome;
    RefPtr<HttpRequest> request = makeRequest(server.baseUrl() + "/", outcome);
    // Far longer than the test should run, so that only the abort can end the transfer early.
    request->setTimeouts(60, 120);
    client()->send(request);
    // The request must have reached the server before the client goes, or the quit would meet a
    // queued request instead of a running transfer.
    ASSERT_TRUE(server.waitForRequests(1, kPatience));
    HttpClient::destroyInstance();
    MainThread::drain();
    // Ended by the abort, not by waiting for a time-out.
    EXPECT_TRUE(capture.contains("aborted")) << capture.text();
    EXPECT_FALSE(capture.contains("timed out")) << capture.text();
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(request->getReferenceCount(), 1);  // the client let go of it
}

TEST_F(HttpClientTest, CompletionsNotYetDrainedWhenQuittingAreDropped) {
    server.answer(200, "ok");
    Outcome outcome;
    RefPtr<HttpRequest> request = makeRequest(server.baseUrl() + "/", outcome);
    client()->send(request);
    ASSERT_TRUE(client()->waitUntilIdle(kPatience));
    // One reference is the local variable, the other belongs to the completion waiting for the
    // drain.
    EXPECT_EQ(request->getReferenceCount(), 2);
    HttpClient::destroyInstance();
    MainThread::drain();
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(request->getReferenceCount(), 1);
}

TEST_F(HttpClientTest, AQuitWithRequestsStillQueuedLetsGoOfThemAll) {
    server.stayMute();
    std::vector<Outcome> outcomes(3);
    std::vector<RefPtr<HttpRequest>> requests;
    for (auto& outcome : outcomes) {
        requests.push_back(makeRequest(server.baseUrl() + "/", outcome));
        client()->send(requests.back());
    }
    // Requests are served in order, so while the first hangs at the mute server the other two are
    // still waiting behind it.
    ASSERT_TRUE(server.waitForRequests(1, kPatience));
    HttpClient::destroyInstance();
    MainThread::drain();
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(outcomes[i].calls, 0);
        EXPECT_EQ(requests[i]->getReferenceCount(), 1);
    }
}

TEST_F(HttpClientTest, TheQueryOfAUrlIsNeverLogged) {
    LogCapture capture;
    server.answer(200, "ok");
    // One request succeeds and one is refused, so that the log lines of both outcomes are searched
    // for the key.
    Outcome good, refused;
    client()->send(makeRequest(server.baseUrl() + "/path?key=SECRET123456", good));
    client()->send(makeRequest(
        "http://127.0.0.1:" + std::to_string(server.refusedPort()) + "/p?key=SECRET123456",
        refused));
    finish();
    ASSERT_EQ(good.calls + refused.calls, 2);
    // Shows that the URL was logged at all; without this an empty log would pass the next check.
    EXPECT_TRUE(capture.contains("127.0.0.1:" + std::to_string(server.port()) + "/path"))
        << capture.text();
    EXPECT_FALSE(capture.contains("SECRET123456")) << capture.text();
}

TEST(HttpClientUrl, DescribeKeepsOnlyHostAndPath) {
    struct Case {
        const char* url;
        const char* described;
    };
    const Case cases[] = {
        {"http://api.example.com/v2/get?key=K&zone=Z", "api.example.com/v2/get"},
        {"https://user:pw@host:8080/p#frag", "host:8080/p"},
        {"http://host?key=K", "host"},
        {"host/path", "host/path"},
        {"http://h/a@b?c", "h/a@b"},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpClient::describeUrl(c.url), c.described) << c.url;
}
