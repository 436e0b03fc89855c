#pragma once

#include <string>

namespace game {

// Identity of the game towards the install-attribution service.
class ReportSetting {
public:
    const std::string& AttributionDevKey() const { return attributionDevKey; }
    const std::string& AttributionIosAppId() const { return attributionIosAppId; }

    std::string attributionDevKey;
    std::string attributionIosAppId;
};

}  // namespace game
