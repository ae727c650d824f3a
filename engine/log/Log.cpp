/*
 * Filters printf-style messages by level, formats them and hands them to a replaceable sink or to
 * the platform's output. The variadic functions go through logFormatted to Log::write, which
 * checks the level again because it can also be called directly. The threshold is atomic and the
 * sink has its own mutex, so one thread may change either while another logs.
 */
#include "engine/log/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {

namespace {

Log::Level levelFromEnvironment() {
    return Log::levelFromName(std::getenv("SOLITAIRE_LOG"), Log::Level::Info);
}

// The HTTP worker logs too, so the sink and the threshold are shared between threads.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

// The reference is only to be used while sinkMutex() is held.
Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

// The environment is read once, when this is first called; a setLevel that comes first still reads
// it and then overwrites the result.
std::atomic<int>& threshold() {
    static std::atomic<int> level{static_cast<int>(levelFromEnvironment())};
    return level;
}

// Formats twice, first to measure and then to write. The first pass uses up its va_list, hence the
// copy. The length leaves out the terminator, so "abc" measures 3 and needs a buffer of 4. An
// empty result or a formatting error gives an empty string.
std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

void logFormatted(Log::Level level, const char* tag, const char* fmt, va_list args) {
    // Tested before formatting, so that a disabled line costs little.
    if (!Log::isEnabled(level)) return;
    Log::write(level, tag, format(fmt, args));
}

}  // namespace

void Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

void Log::setLevel(Level level) {
    threshold() = static_cast<int>(level);
}

Log::Level Log::getLevel() {
    return static_cast<Level>(threshold().load());
}

bool Log::isEnabled(Level level) {
    return static_cast<int>(level) >= threshold().load();
}

const char* Log::levelName(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "?";
}

Log::Level Log::levelFromName(const char* name, Level fallback) {
    if (name == nullptr) return fallback;
    for (Level level : {Level::Debug, Level::Info, Level::Warning, Level::Error}) {
        // The match is exact and case-sensitive: "Debug" gives the fallback.
        if (std::strcmp(name, levelName(level)) == 0) return level;
    }
    return fallback;
}

void Log::write(Level level, const char* tag, const std::string& message) {
    if (!isEnabled(level)) return;
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        // A copy keeps the function alive if setSink replaces it meanwhile; a line under way may
        // therefore still reach the old sink.
        sink = currentSink();
    }
    // Called outside the lock so that a sink may log again without dead-locking.
    if (sink) {
        sink(level, tag, message);
        return;
    }
#ifdef __ANDROID__
    // A phone has no stderr to read: the lines go to the Android log under their tag.
    const int priority[] = {ANDROID_LOG_DEBUG, ANDROID_LOG_INFO, ANDROID_LOG_WARN,
                            ANDROID_LOG_ERROR};
    // The level is the index, so the array must keep the order of the enum.
    __android_log_write(priority[static_cast<int>(level)], tag, message.c_str());
#else
    std::fprintf(stderr, "[%s] %s: %s\n", levelName(level), tag, message.c_str());
#endif
}

void logDebug(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logFormatted(Log::Level::Debug, tag, fmt, args);
    va_end(args);
}

void logInfo(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logFormatted(Log::Level::Info, tag, fmt, args);
    va_end(args);
}

void logWarning(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logFormatted(Log::Level::Warning, tag, fmt, args);
    va_end(args);
}

void logError(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logFormatted(Log::Level::Error, tag, fmt, args);
    va_end(args);
}

}  // namespace engine
