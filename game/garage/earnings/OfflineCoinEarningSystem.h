#pragma once

#include <cstdint>

#include "game/data/numbers/BigInteger.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

// Offers the coins earned while the player was away, once per return to the game. The absence
// runs from the last loss of focus to the moment focus came back (or the game started), so time
// spent in a race after coming back, already paid by the idle earnings, is not paid again.
class OfflineCoinEarningSystem final : public SystemBase {
public:
    static OfflineCoinEarningSystem* Get();

    int ID() const override { return SystemID::OfflineCoinEarningSystem; }
    void OnAdd() override;
    void OnRemove() override;

    void OnFocusChanged(bool isFocus);
    void CheckOfflineCoinEarning();

    // The earning an absence would pay now; 0 below the minimum absence. For tests and bots.
    static BigInteger CalculateEarning(int64_t elapsedSeconds);
    bool IsOfflineRewardChecked() const { return isOfflineRewardChecked; }
    int64_t ReturnedUtcSeconds() const { return returnedUtcSeconds; }

private:
    bool isOfflineRewardChecked = false;
    int64_t returnedUtcSeconds = 0;
};

}  // namespace game
