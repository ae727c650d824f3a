/*
 * Routes the process-wide engine log into a vector through a sink callback. A mutex guards that
 * vector because lines may arrive from other threads. The queries work on a copy from lines(), so
 * a test can inspect the log while logging goes on.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace testing_support {

// Collects log lines for the life of the object (every level, the worker thread's too) and
// puts the previous threshold and stderr back afterwards.
class LogCapture {
  public:
    struct Line {
        engine::Log::Level level;
        std::string tag;
        std::string message;
    };

    LogCapture() : previous_(engine::Log::getLevel()) {
        engine::Log::setLevel(engine::Log::Level::Debug);
        engine::Log::setSink(
            [this](engine::Log::Level level, const std::string& tag, const std::string& message) {
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.push_back({level, tag, message});
            });
    }
    ~LogCapture() {
        engine::Log::setSink(nullptr);
        engine::Log::setLevel(previous_);
    }
    // The sink holds this object's address, so the object must stay where it was built.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    std::string text() const {
        std::string all;
        for (const auto& line : lines()) all += line.tag + ": " + line.message + "\n";
        return all;
    }
    size_t countAtLeast(engine::Log::Level level) const {
        size_t n = 0;
        for (const auto& line : lines()) n += line.level >= level ? 1 : 0;
        return n;
    }
    // Searches the joined text, so a fragment may span tag and message: tag "net" with message
    // "down" matches "net: down".
    bool contains(const std::string& fragment) const {
        return text().find(fragment) != std::string::npos;
    }

  private:
    engine::Log::Level previous_;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace testing_support
