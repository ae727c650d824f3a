#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "KlondikeSolver.h"

namespace solver {

// Runs one search at a time on a thread of its own, so that the caller's thread (the
// game's frame loop) never waits for one: starting a search cancels the one before it,
// and a finished search leaves its result to be picked up. Results of searches that were
// cancelled or replaced are never handed out.
class SolverWorker {
  public:
    // A search that gives up (with any result) soon after `cancel` turns true.
    using Job = std::function<SolverResult(const std::atomic<bool>& cancel)>;

    SolverWorker();
    // Cancels the running search and waits for it to see that (a search looks at its
    // flag every few hundred states).
    ~SolverWorker();
    SolverWorker(const SolverWorker&) = delete;
    SolverWorker& operator=(const SolverWorker&) = delete;

    // Starts `job` in place of any earlier one; returns its ticket, never 0.
    uint64_t start(Job job);
    // A solver search of `position` with `options` (its cancel flag is the worker's).
    uint64_t start(const KlondikePosition& position, SolverOptions options);
    // Cancels the running or waiting search, if any.
    void cancel();

    struct Finished {
        uint64_t ticket = 0;
        SolverResult result;
    };
    // The latest search's result, once, after it finished.
    std::optional<Finished> take();
    // A search runs or waits to run.
    bool busy() const;

  private:
    struct Task {
        uint64_t ticket = 0;
        Job job;
        std::atomic<bool> cancel{false};
    };
    void run();
    static void raise(Task& task);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<Task> waiting_;
    std::shared_ptr<Task> running_;
    std::optional<Finished> finished_;
    uint64_t lastTicket_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace solver
