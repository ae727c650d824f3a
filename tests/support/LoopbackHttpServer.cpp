/*
 * Runs one worker thread that accepts loopback connections and handles them one after another:
 * read the request head, record its target, send the prepared reply, close. The test's thread sets
 * the reply and reads the targets under a mutex, and can sleep on a condition variable until
 * enough requests have come. A pipe sits beside the sockets in each poll, so the destructor can
 * wake the worker even while it waits for a silent client.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

namespace {

int boundLoopbackSocket(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() below reads back which one it chose.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("bind");
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // send() may take only part of the text, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone into an error return instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = boundLoopbackSocket(port_);
    if (::listen(listener_, 8) != 0) throw std::runtime_error("listen");
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    // Started last, since serve() uses the listener and the pipe at once.
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    char stop = 1;
    if (::write(wakeWrite_, &stop, 1) != 1) {
    }
    // The worker uses these descriptors and fills held_ without a lock, so it must have ended
    // before they are closed.
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

void LoopbackHttpServer::answer(int status, const std::string& body,
                                const std::string& contentType) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    body_ = body;
    contentType_ = contentType;
    // Connections already held by a mute spell stay unanswered; only later requests get this
    // reply.
    mute_ = false;
}

void LoopbackHttpServer::stayMute() {
    std::lock_guard<std::mutex> lock(mutex_);
    mute_ = true;
}

std::vector<std::string> LoopbackHttpServer::targets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
}

bool LoopbackHttpServer::waitForRequests(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Counts from construction, so requests that came before the call satisfy it too. Returns
    // false when the limit passes first.
    return arrived_.wait_for(lock, limit, [&] { return targets_.size() >= count; });
}

int LoopbackHttpServer::refusedPort() {
    int port = 0;
    int fd = boundLoopbackSocket(port);
    ::close(fd);
    return port;
}

void LoopbackHttpServer::serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // The stop byte is never read, so the pipe stays readable: after readRequest() gives up on
        // it, this check sees it as well and ends the thread.
        if (fds[1].revents != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) handle(client);
    }
}

// Reads up to the blank line that ends the request head; false when stopped or closed.
bool LoopbackHttpServer::readRequest(int client, std::string& head) {
    char buffer[2048];
    // Searches all the text gathered so far, because the blank line may be split between two
    // reads.
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd fds[2] = {{client, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents != 0) return false;
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        head.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

void LoopbackHttpServer::handle(int client) {
    std::string head;
    if (!readRequest(client, head)) {
        ::close(client);
        return;
    }
    size_t firstSpace = head.find(' ');
    size_t secondSpace = head.find(' ', firstSpace + 1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so this takes 2 characters from index 4:
    // "/a".
    std::string target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    std::string reply;
    bool mute = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        targets_.push_back(target);
        mute = mute_;
        reply = "HTTP/1.1 " + std::to_string(status_) + " " + reasonPhrase(status_) +
                "\r\nContent-Type: " + contentType_ +
                "\r\nContent-Length: " + std::to_string(body_.size()) +
                "\r\nConnection: close\r\n\r\n" + body_;
    }
    // Waiters wake before the reply is sent, so the client may not have it yet when
    // waitForRequests() returns.
    arrived_.notify_all();
    if (mute) {
        // Left open so that the client keeps waiting instead of seeing the connection close.
        held_.push_back(client);
        return;
    }
    writeAll(client, reply);
    ::close(client);
}

}  // namespace testing_support
