/*
 * Connects type names in prefab data to the service components they attach. Components without
 * fields go through UIPrefabRegistry::Register, while those with fields get a factory that
 * attaches the component first and then reads its values from the JSON entry.
 */
#include "game/services/ServicesPrefabRegistry.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "game/runtime/ui/UIPrefabRegistry.h"
#include "game/services/ads/RewardAdButtonInteractUpdater.h"
#include "game/services/audio/ClickAudioPlayer.h"
#include "game/services/device/AppEvaluationForm.h"
#include "game/services/device/SettingForm.h"

namespace game {

void ServicesPrefabRegistry::RegisterAll() {
    // The initialiser of a local static runs once, on the first call, so later calls register
    // nothing again.
    static const bool registered = [] {
        UIPrefabRegistry::Register<SettingForm>("SettingForm");
        UIPrefabRegistry::Register<ClickAudioPlayer>("ClickAudioPlayer");
        engine::PrefabComponents::Register("AppEvaluationForm", [](engine::Node& n, const nlohmann::json& j) {
            auto& form = n.Attach<AppEvaluationForm>(n);
            // The member's own value is passed as the fallback, so the defaults stay in the
            // component class.
            form.activeStarColor = engine::JsonValues::Color(j, "activeStarColor", form.activeStarColor);
            form.deActiveStarColor =
                engine::JsonValues::Color(j, "deActiveStarColor", form.deActiveStarColor);
        });
        engine::PrefabComponents::Register(
            "RewardAdButtonInteractUpdater", [](engine::Node& n, const nlohmann::json& j) {
                auto& u = n.Attach<RewardAdButtonInteractUpdater>(n);
                u.checkInterval = engine::JsonValues::NonNegative(j, "checkInterval", u.checkInterval);
                u.shakeWhenRewardAdReady =
                    engine::JsonValues::Flag(j, "shakeWhenRewardAdReady", u.shakeWhenRewardAdReady);
            });
        return true;
    }();
    (void)registered;
}

}  // namespace game
