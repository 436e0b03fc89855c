/*
 * Keeps the two analytics clients in one function-local static that Create fills and Reset
 * empties, so both getters return null outside that span and callers have to check.
 */
#include "game/services/analytics/AnalyticsServices.h"

#include <filesystem>

namespace game {
namespace {

struct Clients {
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
    const std::string file =
        dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / kFileName).string();
    Current().attribution = std::make_unique<engine::AnalyticsClient>("attribution", file);
    Current().appEvents = std::make_unique<engine::AnalyticsClient>("app-events", file);
    // Fresh clients start as not ready, whatever an earlier run had set; only SetAppEventsReady
    // raises the flag.
    Current().appEventsReady = false;
}

// Destroys both clients, so pointers taken from the getters before this call must not be used
// again.
void AnalyticsServices::Reset() { Current() = Clients{}; }

engine::AnalyticsClient* AnalyticsServices::Attribution() { return Current().attribution.get(); }
engine::AnalyticsClient* AnalyticsServices::AppEvents() { return Current().appEvents.get(); }
bool AnalyticsServices::AppEventsReady() { return Current().appEventsReady; }
void AnalyticsServices::SetAppEventsReady() { Current().appEventsReady = true; }

}  // namespace game
