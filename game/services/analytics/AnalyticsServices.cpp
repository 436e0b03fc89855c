/*
 * Holds the run's two analytics clients and the file both write to in one function-local static.
 * Create builds the set; before it and after Reset the client getters return null, which
 * ReportEventSystem checks before sending. The ready flag is set from outside and falls back to
 * false on Create and Reset.
 */
#include "game/services/analytics/AnalyticsServices.h"

#include <filesystem>

#include "game/services/analytics/AnalyticsFile.h"

namespace game {
namespace {

struct Clients {
    // Shared by both stand-ins; declared first so it outlives them.
    std::unique_ptr<AnalyticsFile> file;
    std::unique_ptr<engine::AnalyticsClient> attribution;
    std::unique_ptr<engine::AnalyticsClient> appEvents;
    bool appEventsReady = false;
};

Clients& Current() {
    static Clients clients;
    return clients;
}

}  // namespace

void AnalyticsServices::Create(const std::string& dataDir) {
    Reset();
    engine::AnalyticsClient::LineSink sink;
    if (!dataDir.empty()) {
        Current().file =
            std::make_unique<AnalyticsFile>((std::filesystem::path(dataDir) / kFileName).string());
        AnalyticsFile* file = Current().file.get();
        // Holds a bare pointer to the file, so the clients must go before it. With an empty
        // dataDir the sink stays empty, yet both clients are still made.
        sink = [file](const std::string& line) { file->Append(line); };
    }
    Current().attribution = std::make_unique<engine::AnalyticsClient>("attribution", sink);
    Current().appEvents = std::make_unique<engine::AnalyticsClient>("app-events", sink);
    Current().appEventsReady = false;
}

void AnalyticsServices::Reset() {
    // The clients go first because their sinks point into the file.
    Current().attribution.reset();
    Current().appEvents.reset();
    Current().file.reset();
    Current().appEventsReady = false;
}

engine::AnalyticsClient* AnalyticsServices::Attribution() { return Current().attribution.get(); }
engine::AnalyticsClient* AnalyticsServices::AppEvents() { return Current().appEvents.get(); }
bool AnalyticsServices::AppEventsReady() { return Current().appEventsReady; }
void AnalyticsServices::SetAppEventsReady() { Current().appEventsReady = true; }

}  // namespace game
