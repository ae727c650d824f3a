/*
 * Queues work under a mutex and runs it in batches outside the lock, so work may itself post.
 */
#include "engine/core/MainThread.h"

namespace engine {

std::mutex MainThread::mutex_;
std::vector<std::function<void()>> MainThread::pending_;
std::function<void()> MainThread::wakeHook_;

void MainThread::post(std::function<void()> work) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(work));
        wake = wakeHook_;
    }
    // Called on a copy after the lock is released, so the hook may call setWakeHook() without
    // deadlock.
    if (wake) wake();
}

void MainThread::setWakeHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    wakeHook_ = std::move(hook);
}

void MainThread::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& work : batch) work();
}

}  // namespace engine
