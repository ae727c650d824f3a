#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "KlondikeDeal.h"
#include "KlondikePosition.h"
#include "SolverWorker.h"

using namespace solver;

namespace {

// A job that holds the worker until it is cancelled, like a search that never ends.
SolverWorker::Job blockUntilCancelled(std::atomic<int>& entered) {
    return [&entered](const std::atomic<bool>& cancel) {
        ++entered;
        cancel.wait(false);
        return SolverResult{};
    };
}

SolverWorker::Job finishAt(Verdict verdict) {
    return [verdict](const std::atomic<bool>&) {
        SolverResult result;
        result.verdict = verdict;
        return result;
    };
}

// Waits for the worker's thread, not for the clock: the next result, whatever it is.
SolverWorker::Finished nextResult(SolverWorker& worker) {
    while (true) {
        if (auto finished = worker.take()) return *finished;
        std::this_thread::yield();
    }
}

void waitUntil(const std::atomic<int>& count, int value) {
    while (count.load() < value) std::this_thread::yield();
}

}  // namespace

TEST(SolverWorker, StartingAndCancellingNeverWaitForARunningSearch) {
    SolverWorker worker;
    std::atomic<int> entered{0};
    worker.start(blockUntilCancelled(entered));
    waitUntil(entered, 1);
    // The caller goes on while the job holds the worker: nothing here returns only once it
    // ends, and it never ends by itself.
    EXPECT_TRUE(worker.busy());
    EXPECT_FALSE(worker.take());
    worker.start(blockUntilCancelled(entered));
    waitUntil(entered, 2);
    worker.cancel();
    const uint64_t last = worker.start(finishAt(Verdict::Won));
    const SolverWorker::Finished finished = nextResult(worker);
    // Only the latest search reports; the cancelled ones never do.
    EXPECT_EQ(finished.ticket, last);
    EXPECT_EQ(finished.result.verdict, Verdict::Won);
    EXPECT_FALSE(worker.take());
}

TEST(SolverWorker, CancelledResultsAreDropped) {
    SolverWorker worker;
    std::atomic<int> entered{0};
    worker.start(blockUntilCancelled(entered));
    waitUntil(entered, 1);
    worker.cancel();
    // A later search that finishes proves the cancelled one is over and left nothing.
    const uint64_t ticket = worker.start(finishAt(Verdict::Lost));
    EXPECT_EQ(nextResult(worker).ticket, ticket);
}

TEST(SolverWorker, LeavesWhileASearchRuns) {
    std::atomic<int> entered{0};
    {
        SolverWorker worker;
        worker.start(blockUntilCancelled(entered));
        waitUntil(entered, 1);
    }
    SUCCEED();
}

TEST(SolverWorker, SolvesAPositionWithItsOwnCancelFlag) {
    SolverWorker worker;
    SolverOptions options;
    options.maxStates = 200'000;
    const uint64_t ticket =
        worker.start(KlondikePosition::fromDeal(KlondikeDeal::shuffled(1)), options);
    const SolverWorker::Finished finished = nextResult(worker);
    EXPECT_EQ(finished.ticket, ticket);
    EXPECT_NE(finished.result.verdict, Verdict::Unknown);
}
