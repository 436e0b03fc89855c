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

    // The asset's keys, each bound once to its field: the setting parser reads through this.
    template <class Binder>
    void BindFields(Binder& b) {
        b.Bind("attributionDevKey", attributionDevKey);
        b.Bind("attributionIosAppId", attributionIosAppId);
    }
};

}  // namespace game
