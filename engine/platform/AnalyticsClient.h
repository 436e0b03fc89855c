#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One outside analytics service as the game sees it: it starts with its credentials and takes
// events with text parameters. The desktop stand-in hands each event as one JSON line to a sink
// (the game keeps them in a file); credentials are only checked for being present, never written
// or logged.
class AnalyticsClient {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    // Takes one line without its line break; an empty sink records nothing.
    using LineSink = std::function<void(const std::string& line)>;

    // `service` names the service in every line ("attribution", "app-events").
    AnalyticsClient(std::string service, LineSink sink);

    // Returns false (and keeps silent about the key) when no key is given: events still go to
    // the file, marked as not started, so a developer sees what would be sent.
    bool Start(const std::string& developerKey, const std::string& appId);
    bool Started() const { return started; }
    const std::string& AppId() const { return appId; }

    // Sends {"time": "2026-12-24T09:00:00.123Z", "service": ..., "event": ..., "parameters": {...}}.
    void Track(const std::string& eventName, const Parameters& parameters);
    int TrackedCount() const { return tracked; }

private:
    std::string service;
    LineSink sink;
    std::string appId;
    bool started = false;
    int tracked = 0;
};

}  // namespace engine
