/*
 * Turns each tracked event into one line of JSON and hands it to the sink before Track returns,
 * with no queue between.
 */
#include "engine/platform/AnalyticsClient.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The calendar fields stop at whole seconds, so the fraction is taken here: 1500007 ms since
    // the epoch leaves 7, printed as 007.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%s.%03dZ", text, static_cast<int>(millis));
    return stamp;
}

}  // namespace

AnalyticsClient::AnalyticsClient(std::string service, LineSink sink)
    : service(std::move(service)), sink(std::move(sink)) {}

bool AnalyticsClient::Start(const std::string& developerKey, const std::string& id) {
    appId = id;
    started = !developerKey.empty();
    Log::Info("analytics: " + service + (started ? " started" : " has no key, events are only recorded"));
    return started;
}

void AnalyticsClient::Track(const std::string& eventName, const Parameters& parameters) {
    // Counted before the sink check, so the total includes events that nothing records.
    ++tracked;
    if (!sink) return;
    // The ordered type keeps keys as inserted; plain json would sort them.
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    line["service"] = service;
    line["event"] = eventName;
    // Starting from an object makes an empty parameter list {} rather than null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) values[key] = value;
    line["parameters"] = std::move(values);
    sink(line.dump());
}

}  // namespace engine
