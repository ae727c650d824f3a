#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A tiny HTTP/1.1 server on 127.0.0.1 at a port the system picks, for tests of code that
// talks to a web service. It answers every request with the reply set last, or, when told
// to stay mute, accepts and reads the request and then never answers.
class LoopbackHttpServer {
  public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void answer(int status, const std::string& body,
                const std::string& contentType = "application/json");
    void stayMute();

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The request targets received so far ("/?zone=...").
    std::vector<std::string> targets() const;
    // Blocks until `count` requests have arrived, at most `limit`.
    bool waitForRequests(size_t count, std::chrono::milliseconds limit) const;

    // A loopback port on which nothing listens: connecting is refused.
    static int refusedPort();

  private:
    void serve();
    void handle(int client);
    bool readRequest(int client, std::string& head);

    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    int status_ = 200;
    std::string body_;
    std::string contentType_;
    bool mute_ = false;
    std::vector<std::string> targets_;
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace testing_support
