/*
 * Turns the launch options into a ready advertisement system: the settings shape the mediation, an
 * optional presenter is attached, and the system then takes ownership of it.
 */
#include "game/flow/launch/AdvertisementSetup.h"

#include "engine/core/Log.h"
#include "engine/platform/LocalAdMediation.h"
#include "game/services/ads/AdvertisementSystem.h"
#include "game/services/ads/StandInAdPresenter.h"

namespace game {

std::unique_ptr<AdvertisementSystem> CreateAdvertisementSystem(const GameOptions& options) {
    engine::LocalAdMediation::Settings settings;
    if (!engine::LocalAdMediation::ParseBehaviour(options.ads, settings.behaviour))
        engine::Log::Warning("ads: unknown stand-in behaviour '" + options.ads + "', normal used");
    auto mediation = std::make_unique<engine::LocalAdMediation>(settings);
    // Headless wins over adScreens: the presenter is attached only when both conditions allow it.
    if (!options.headless && options.adScreens)
        mediation->SetPresenter(std::make_unique<StandInAdPresenter>());
    return std::make_unique<AdvertisementSystem>(std::move(mediation));
}

}  // namespace game
