#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed from other threads to the main thread. The director drains the queue once
// per frame, before the scheduler runs, so callbacks posted here run inside a tick.
class MainThread {
  public:
    static void post(std::function<void()> work);
    // Runs everything posted so far, in order. Work posted while draining waits for the
    // next drain, so a callback that posts again cannot starve the frame.
    static void drain();
    // Called (on the posting thread) after each post, so a frame loop asleep until its
    // next callback wakes for the work; the desktop backend installs one. Empty: none.
    static void setWakeHook(std::function<void()> hook);

  private:
    static std::mutex mutex_;
    static std::vector<std::function<void()>> pending_;
    static std::function<void()> wakeHook_;
};

}  // namespace engine
