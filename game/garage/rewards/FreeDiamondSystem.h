#pragma once

#include <functional>

#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

// Free diamonds on a real-time timer, a limited number of times over the life of the save. A
// collection pays the diamonds into the save and writes it at once; the panel's burst only
// shows them arriving, so closing the game mid-burst loses nothing.
class FreeDiamondSystem final : public SystemBase {
public:
    static FreeDiamondSystem* Get();

    int ID() const override { return SystemID::FreeDiamondSystem; }
    void OnAdd() override;
    void OnUpdate(float deltaTime) override;

    bool CheckIfThereIsFreeDiamondCanGet();
    // Collects when the countdown has run out: the diamonds are in the save when it answers true.
    bool TryGetDiamond();
    float NextFreeDiamondsCountDownSeconds() const {
        return nextFreeDiamondsCountDownSeconds > 0 ? nextFreeDiamondsCountDownSeconds : 0;
    }

    // Unix seconds (UTC); tests fix it.
    void SetClock(std::function<double()> unixNow) { clock = std::move(unixNow); }

private:
    double Now() const;

    float nextFreeDiamondsCountDownSeconds = 0;
    std::function<double()> clock;
};

}  // namespace game
