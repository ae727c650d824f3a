/*
 * Checks that work posted from another thread waits for drain and then runs in the order it was
 * posted, and that work posted during a drain is left for the next one.
 */
#include "engine/core/MainThread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using engine::MainThread;

TEST(MainThread, RunsPostedWorkInOrderOnDrain) {
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) MainThread::post([&seen, i] { seen.push_back(i); });
    });
    // Joining first means that all three posts are in before the drain, and that nothing touches
    // `seen` from two threads.
    worker.join();
    EXPECT_TRUE(seen.empty());
    MainThread::drain();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST(MainThread, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    int runs = 0;
    MainThread::post([&] {
        ++runs;
        MainThread::post([&] { ++runs; });
    });
    MainThread::drain();
    EXPECT_EQ(runs, 1);
    MainThread::drain();
    EXPECT_EQ(runs, 2);
}
