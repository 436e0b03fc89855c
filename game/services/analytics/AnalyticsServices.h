#pragma once

#include <memory>
#include <string>

#include "engine/platform/AnalyticsClient.h"

namespace game {

// The two outside analytics services of the run (install attribution and app events). Both
// receive every report; their stand-ins append to one file in the data folder, kept open.
class AnalyticsServices {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kAppIdPrefix = "com.zelk.";

    // Creates both clients writing to `dataDir`/analytics.jsonl (nowhere when dataDir is empty).
    static void Create(const std::string& dataDir);
    static void Reset();

    static engine::AnalyticsClient* Attribution();
    static engine::AnalyticsClient* AppEvents();
    static bool AppEventsReady();
    static void SetAppEventsReady();
};

}  // namespace game
