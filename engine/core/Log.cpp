/*
 * Filters log lines by level, sends each to the sink or to stderr, and counts errors and reported
 * exceptions. Every line ends up in Write, which reads the shared level and sink; the exception
 * reporters raise their own count first. Level, sink and counters are process-wide and unlocked,
 * so threads that share the log must take turns.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>

namespace engine {
namespace {

LogLevel gLevel = LogLevel::Info;
Log::Sink gSink;
int gExceptions = 0;
int gErrors = 0;
// Stamps count from the first use of the log, which comes within a millisecond of the start.
const auto gStart = std::chrono::steady_clock::now();

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::None:
            break;
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Counted before the filter, so ErrorCount includes errors that a level of None hides.
    if (level == LogLevel::Error) ++gErrors;
    if (level < gLevel) return;
    if (gSink) {
        gSink(level, message);
        return;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gStart).count();
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "[%7.1f ms] %s: %.*s\n", ms, LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

// One exception raises both counters, as Write counts the error line too.
void Log::Exception(std::string_view where, const std::exception& e) {
    ++gExceptions;
    Write(LogLevel::Error, std::string("exception in ") + std::string(where) + ": " + e.what());
}

void Log::UnknownException(std::string_view where) {
    ++gExceptions;
    Write(LogLevel::Error, std::string("unknown exception in ") + std::string(where));
}

void Log::Guard(std::string_view where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Exception(where, e);
    } catch (...) {
        UnknownException(where);
    }
}

void Log::SetLevel(LogLevel level) { gLevel = level; }
LogLevel Log::Level() { return gLevel; }
void Log::SetSink(Sink sink) { gSink = std::move(sink); }
int Log::ExceptionCount() { return gExceptions; }
int Log::ErrorCount() { return gErrors; }
void Log::ResetCounters() {
    gExceptions = 0;
    gErrors = 0;
}

}  // namespace engine
