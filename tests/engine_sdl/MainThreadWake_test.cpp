/*
 * Counts calls of the wake hook: two posts from a worker thread give two, and a post after the
 * hook is removed adds none.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/MainThread.h"

using engine::MainThread;

TEST(MainThreadWake, EveryPostWakesTheLoopUntilTheHookIsRemoved) {
    std::atomic<int> wakes{0};
    MainThread::setWakeHook([&] { ++wakes; });
    std::thread worker([] {
        MainThread::post([] {});
        MainThread::post([] {});
    });
    worker.join();
    EXPECT_EQ(wakes, 2);
    MainThread::setWakeHook(nullptr);
    MainThread::post([] {});
    EXPECT_EQ(wakes, 2);
    MainThread::drain();
}
