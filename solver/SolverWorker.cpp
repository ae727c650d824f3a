/*
 * Hands searches to one background thread through a single waiting slot: starting one overwrites
 * the slot and wakes the thread, which moves the task to the running slot, executes it and leaves
 * the result to be taken. One mutex guards the slots, result, ticket counter and stop flag.
 */
#include "SolverWorker.h"

namespace solver {

// `thread_` is declared last, so the mutex and flags exist before run() uses them.
SolverWorker::SolverWorker() : thread_([this] { run(); }) {}

SolverWorker::~SolverWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.reset();
        if (running_) raise(*running_);
    }
    wake_.notify_all();
    thread_.join();
}

void SolverWorker::raise(Task& task) {
    task.cancel.store(true);
    task.cancel.notify_all();
}

uint64_t SolverWorker::start(Job job) {
    auto task = std::make_shared<Task>();
    task->job = std::move(job);
    {
        std::lock_guard lock(mutex_);
        // If ticket 2 starts while 1 runs, 1 no longer equals `lastTicket_` and run() drops its
        // result.
        task->ticket = ++lastTicket_;
        if (running_) raise(*running_);
        waiting_ = task;
        finished_.reset();
    }
    wake_.notify_all();
    return task->ticket;
}

uint64_t SolverWorker::start(const KlondikePosition& position, SolverOptions options) {
    return start([position, options](const std::atomic<bool>& cancel) {
        SolverOptions own = options;
        own.cancel = &cancel;
        return KlondikeSolver(own).solve(position);
    });
}

void SolverWorker::cancel() {
    std::lock_guard lock(mutex_);
    waiting_.reset();
    if (running_) raise(*running_);
    finished_.reset();
    ++lastTicket_;
}

std::optional<SolverWorker::Finished> SolverWorker::take() {
    std::lock_guard lock(mutex_);
    std::optional<Finished> result = std::move(finished_);
    // A moved-from optional still holds a value; without the reset the next take() would return a
    // hollow result.
    finished_.reset();
    return result;
}

bool SolverWorker::busy() const {
    std::lock_guard lock(mutex_);
    return waiting_ || running_;
}

void SolverWorker::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || waiting_; });
        if (stopping_) return;
        running_ = std::move(waiting_);
        const std::shared_ptr<Task> task = running_;
        // Unlocked during the job, so that start() and cancel() can raise its flag meanwhile.
        lock.unlock();
        SolverResult result = task->job(task->cancel);
        lock.lock();
        running_.reset();
        // Only the latest search's result is of use, and only when it ran to its end.
        if (task->ticket == lastTicket_ && !task->cancel.load())
            finished_ = Finished{task->ticket, std::move(result)};
    }
}

}  // namespace solver
