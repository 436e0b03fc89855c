#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

// The one log of the run. Lines go to stderr unless a sink is set (tests capture them).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // An exception that escaped a step (system, routine, handler, component): logged and counted.
    static void Exception(std::string_view where, const std::exception& e);
    static void UnknownException(std::string_view where);
    // Runs fn; whatever it throws is reported under `where` and goes no further.
    static void Guard(std::string_view where, const std::function<void()>& fn);

    static void Write(LogLevel level, std::string_view message);
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static void SetSink(Sink sink);  // an empty sink restores stderr

    static int ExceptionCount();
    static int ErrorCount();
    static void ResetCounters();
};

}  // namespace engine
