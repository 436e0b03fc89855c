#pragma once

#include <vector>

#include "engine/events/Subscription.h"
#include "game/data/numbers/BigInteger.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"
#include "game/services/analytics/IdleEarningAnswer.h"

namespace engine {
class GameEventArgs;

}

namespace game {

// Pays the coins of every parked car once per earning interval while the game has focus, and
// runs the coin rain: for a while after a rewarded advertisement every payment is multiplied.
class IdleCoinEarningSystem final : public SystemBase, public IdleEarningAnswer {
public:
    static IdleCoinEarningSystem* Get();  // null when the system is not in the registry

    int ID() const override { return SystemID::IdleCoinEarningSystem; }
    void OnAdd() override;
    void OnUpdate(float deltaTime) override;
    void OnRemove() override;

    void RefreshEarningCoinAmount();
    void EarningCoinOnce();
    void ActiveMultipleEarning();
    void DeActiveMultipleEarning();

    const BigInteger& CurrentCoinEarningAmount() const override { return currentCoinEarningAmount; }
    bool IsMultipleEarningCoinRainActivating() const { return isMultipleEarningCoinRainActivating; }
    float MultipleEarningRemainedSeconds() const { return multipleEarningRemainedSeconds; }
    // The per-interval payment as it stands (coin rain included).
    BigInteger CurrentPayment() const;

private:
    void NeedRefreshEarningCoinAmount(const engine::GameEventArgs& e);
    void FireStatus(bool isEnable, const BigInteger& earning);

    float timer = 0;
    BigInteger currentCoinEarningAmount;
    bool isMultipleEarningCoinRainActivating = false;
    float multipleEarningRemainedSeconds = 0;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
