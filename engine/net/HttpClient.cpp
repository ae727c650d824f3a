/*
 * Runs HTTP GET requests one at a time on a worker thread through a libcurl multi handle. send
 * takes a reference, fixes the time-outs and queues a Job; Worker::run takes it out, perform makes
 * the transfer and deliver posts the completion to the main thread, where the callback runs and
 * the reference is released. The mutex guards the queue, busy and the hand-over of multi, while
 * the atomic stop also reaches a transfer under way. getInstance, destroyInstance and send belong
 * on the main thread, because the instance pointer and the reference counts have no lock.
 */
#include "engine/net/HttpClient.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/log/Log.h"
#include "engine/net/CurlLibrary.h"

namespace engine {

namespace {

const char* kTag = "http";
// A reply larger than this is no reply the game asked for.
constexpr size_t kMaxReplyBytes = 4 * 1024 * 1024;

HttpClient*& instance() {
    static HttpClient* client = nullptr;
    return client;
}

// A request with the time-outs that apply to it, fixed on the main thread at send().
struct Job {
    HttpRequest* request;
    double connectTimeout;
    double totalTimeout;
};

// What both curl callbacks receive as their user pointer. It lives on the stack of perform, so it
// must outlast the easy handle.
struct Transfer {
    std::vector<char>* data;
    const std::atomic<bool>* stop;
    bool tooLarge = false;
};

// Returning fewer bytes than were offered makes curl fail the transfer; tooLarge remembers the
// real cause for perform. The size is checked before the insert, so the data never grows past the
// limit.
size_t onData(char* bytes, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t length = size * count;
    if (transfer->data->size() + length > kMaxReplyBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->data->insert(transfer->data->end(), bytes, bytes + length);
    return length;
}

// curl asks this during every transfer; a non-zero answer aborts it.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stop->load() ? 1 : 0;
}

// Rounds to the nearest millisecond: 0.0016 s gives 1.6 + 0.5 = 2.1, cut to 2.
long milliseconds(double seconds) {
    return static_cast<long>(seconds * 1000.0 + 0.5);
}

}  // namespace

struct HttpClient::Worker {
    explicit Worker(HttpClient* owner) : client(owner), alive(std::make_shared<bool>(true)) {
        // Started in the body, when all members are initialised, because run uses them at once.
        thread = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set under the mutex so that the worker cannot miss it between testing its wait
            // condition and going to sleep.
            stop = true;
            if (multi) curl->multi_wakeup(multi);
        }
        wake.notify_all();
        // The worker may use multi until it ends, so the join must come before the cleanup.
        thread.join();
        if (multi) curl->multi_cleanup(multi);
        // Back on the main thread: the requests never run or aborted are let go here, and
        // completions still queued for the main thread see that the client is gone.
        *alive = false;
        for (const Job& job : queue) job.request->release();
        for (HttpRequest* request : dropped) request->release();
    }

    void enqueue(const Job& job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(job);
        }
        wake.notify_all();
    }

    bool waitUntilIdle(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex);
        // An empty queue is not enough, since the job being worked on has already left it.
        return idle.wait_for(lock, limit, [this] { return queue.empty() && !busy; });
    }

    void run() {
        for (;;) {
            Job job{};
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stop.load() || !queue.empty(); });
                // Stopping goes before queued work; the destructor releases what is left in the
                // queue.
                if (stop) return;
                job = queue.front();
                queue.pop_front();
                // Set under the same lock as the pop, so waitUntilIdle cannot see an empty queue
                // while a job is in hand but not yet marked.
                busy = true;
            }
            HttpRequest* request = job.request;
            // Shared, because the response has to outlive this round until the posted completion
            // has run.
            auto response = std::make_shared<HttpResponse>(request);
            // Without libcurl the request still completes: its callback gets status 0 and the
            // reason.
            if (std::string why; ready(why)) {
                perform(job, *response);
            } else {
                response->setErrorBuffer(why);
                logWarning(kTag, "GET %s failed: %s", describeUrl(request->getUrl()).c_str(),
                           why.c_str());
            }
            // Taken before stop is tested, as the destructor sets stop under this lock: the
            // request is either posted before that or left in dropped for the destructor to
            // release.
            std::lock_guard<std::mutex> lock(mutex);
            if (stop) {
                dropped.push_back(request);
            } else {
                deliver(request, response);
            }
            // Cleared after deliver, so that a successful waitUntilIdle finds the completion
            // already posted.
            busy = false;
            idle.notify_all();
        }
    }

    // libcurl and the transfer driver, made on the first request.
    bool ready(std::string& error) {
        // Read without the lock, since only this thread writes multi while it runs.
        if (multi) return true;
        curl = CurlLibrary::get(error);
        CURLM* made = curl ? curl->multi_init() : nullptr;
        if (curl && !made) error = "libcurl gave no transfer driver";
        std::lock_guard<std::mutex> lock(mutex);
        multi = made;  // the destructor wakes it from the main thread
        return multi != nullptr;
    }

    // The request's reference travels with the completion and is given up on the main
    // thread: reference counts are only ever touched there.
    void deliver(HttpRequest* request, std::shared_ptr<HttpResponse> response) {
        std::shared_ptr<bool> clientAlive = alive;
        HttpClient* owner = client;
        // The flag is read and cleared on the main thread, so it needs no lock, and the captured
        // copy keeps it in existence after the worker is gone. The request is released even when
        // its callback is skipped.
        MainThread::post([clientAlive, owner, request, response] {
            if (*clientAlive && request->getCallback())
                request->getCallback()(owner, response.get());
            request->release();
        });
    }

    void perform(const Job& job, HttpResponse& response) {
        const HttpRequest& request = *job.request;
        std::string where = describeUrl(request.getUrl());
        logDebug(kTag, "GET %s [%s]", where.c_str(), request.getTag());
        CURL* easy = curl->easy_init();
        // Starts empty so that a missing message can be told apart below.
        char error[CURL_ERROR_SIZE] = {0};
        Transfer transfer{response.getResponseData(), &stop};
        configure(easy, job, transfer, error);
        CURLcode result = run(easy);
        long code = 0;
        curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        curl->easy_cleanup(easy);

        response.setResponseCode(code);
        // A 404 is a completed transfer: not a success, yet its error text stays empty.
        response.setSucceed(result == CURLE_OK && code >= 200 && code < 300);
        // The size limit comes first because curl itself would only report a failed write; the
        // general text for the code is the last resort.
        std::string reason = transfer.tooLarge  ? "reply too large"
                             : error[0] != '\0' ? std::string(error)
                                                : std::string(curl->easy_strerror(result));
        if (result != CURLE_OK) response.setErrorBuffer(reason);
        if (stop && result == CURLE_ABORTED_BY_CALLBACK) {
            logInfo(kTag, "GET %s aborted: the client is shutting down", where.c_str());
        } else if (result != CURLE_OK) {
            logWarning(kTag, "GET %s failed: %s", where.c_str(), reason.c_str());
        } else {
            logDebug(kTag, "GET %s answered %ld (%zu bytes)", where.c_str(), code,
                     response.getResponseData()->size());
        }
    }

    void configure(CURL* easy, const Job& job, Transfer& transfer, char* error) {
        // curl copies the URL but keeps only pointers to error and transfer, which perform holds
        // until the handle is cleaned up.
        curl->easy_setopt(easy, CURLOPT_URL, job.request->getUrl().c_str());
        curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Keeps curl from using signals for time-outs, which do not suit a program with several
        // threads.
        curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(job.connectTimeout));
        curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(job.totalTimeout));
        curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl->easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
        curl->easy_setopt(easy, CURLOPT_USERAGENT, "solitaire");
        curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, onData);
        curl->easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        // Progress calls are off by default; without this onProgress would not be asked and could
        // not abort.
        curl->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl->easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    }

    // Drives one transfer; multi_wakeup from the destructor ends a wait at once.
    CURLcode run(CURL* easy) {
        curl->multi_add_handle(multi, easy);
        // Stays the result when the loop ends before curl reports one. perform logs it as a
        // shutdown if stop is set and as a failure otherwise.
        CURLcode result = CURLE_ABORTED_BY_CALLBACK;
        int running = 1;
        while (running > 0 && !stop) {
            if (curl->multi_perform(multi, &running) != CURLM_OK) break;
            // Sleeps until there is activity, a wakeup or one second has passed. A wakeup sent
            // just before the call still ends it, so a stop in between is not lost.
            if (running > 0) curl->multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        int queued = 0;
        // Read before the handle is removed, because its message does not survive the removal.
        while (CURLMsg* message = curl->multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                result = message->data.result;
        }
        curl->multi_remove_handle(multi, easy);
        return result;
    }

    HttpClient* client;
    std::shared_ptr<bool> alive;
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> queue;
    // Requests in hand when stop came; the destructor releases them after the join.
    std::vector<HttpRequest*> dropped;
    bool busy = false;
    std::thread thread;
};

HttpClient::HttpClient() : worker_(std::make_unique<Worker>(this)) {}

// Defined here because destroying worker_ needs the complete Worker type.
HttpClient::~HttpClient() = default;

HttpClient* HttpClient::getInstance() {
    if (instance() == nullptr) instance() = new HttpClient();
    return instance();
}

void HttpClient::destroyInstance() {
    delete instance();
    // Cleared so that a later getInstance makes a new client.
    instance() = nullptr;
}

void HttpClient::send(RefPtr<HttpRequest> request) {
    if (!request) return;
    // Job holds a bare pointer, so this reference keeps the request alive after the parameter's
    // own is gone.
    request->retain();
    // Each time-out is chosen separately: a request with 3 and 0 gets 3 s to connect and the
    // client's default total.
    double connect =
        request->getConnectTimeout() > 0 ? request->getConnectTimeout() : connectTimeout_;
    double total = request->getTotalTimeout() > 0 ? request->getTotalTimeout() : totalTimeout_;
    worker_->enqueue(Job{request.get(), connect, total});
}

void HttpClient::setDefaultTimeouts(double connectSeconds, double totalSeconds) {
    // Zero or less brings back the built-in value; jobs already queued keep the time-outs they
    // were sent with.
    connectTimeout_ = connectSeconds > 0 ? connectSeconds : kDefaultConnectTimeout;
    totalTimeout_ = totalSeconds > 0 ? totalSeconds : kDefaultTotalTimeout;
}

bool HttpClient::waitUntilIdle(std::chrono::milliseconds limit) {
    return worker_->waitUntilIdle(limit);
}

std::string HttpClient::describeUrl(const std::string& url) {
    std::string rest = url;
    size_t scheme = rest.find("://");
    if (scheme != std::string::npos) rest = rest.substr(scheme + 3);
    // Cut before the user is looked for, so that a slash or "@" in the query cannot mislead the
    // search.
    size_t end = rest.find_first_of("?#");
    if (end != std::string::npos) rest = rest.substr(0, end);
    size_t pathStart = rest.find('/');
    // Searching back from the first slash leaves an "@" in the path alone: in "user@host/a@b" the
    // slash is at 9 and the match at 4, leaving "host/a@b". Without a slash the whole rest is
    // searched.
    size_t user = rest.rfind('@', pathStart);
    if (user != std::string::npos) rest = rest.substr(user + 1);
    return rest;
}

}  // namespace engine
