/*
 * Turns race events into coins. OnAdd reads the two reward amounts from the vehicle table and
 * subscribes; the handlers then add to one running total through Add, which also marks it as
 * changed. OnUpdate announces a changed total at most once per update. Beside the total, two
 * counters keep the rewards in units that don't depend on the car's level.
 */
#include "game/race/coins/RaceMatchCoinHandleSystem.h"

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/VehicleTable.h"
#include "game/race/car/CarEntity.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/PlayerEvents.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {

void RaceMatchCoinHandleSystem::OnAdd() {
    accumulateCoinInRace = 0;
    overTakeOrFinishCount = destroyRewardUnits = 0;
    lastPlace = 0;
    if (const GameDataSystem* data = GameDataSystem::Get()) {
        currentPlayerCarLevel = data->MaxUnlockCarLevel();
        const VehicleTable::Row* row = VehicleTable::Find(currentPlayerCarLevel);
        // A level without a table row stops the setup here, before the system listens to any
        // event.
        if (!row) throw GameLogicException("VehicleTable 没有id " + std::to_string(currentPlayerCarLevel));
        playerOverTakeOrCompleteRaceCoinReward =
            NumberUtility::ToBigInteger(row->OverTakeOrFinishRaceCoinEarning());
        playerDestroyCarCoinReward = NumberUtility::ToBigInteger(row->CollideCoinEarning());
    }
    auto& events = engine::Engine::Current().Events();
    // The subscriptions are kept because clearing them in OnRemove is what ends the listening; a
    // dropped one could not deliver events for the whole race.
    subscriptions.push_back(events.Listen(this, &RaceMatchCoinHandleSystem::OnLocalPlayerPlaceChanged));
    subscriptions.push_back(events.Listen(this, &RaceMatchCoinHandleSystem::OnCarReachFinishLine));
    subscriptions.push_back(events.Listen(this, &RaceMatchCoinHandleSystem::OnCollideComboUpdated));
}

void RaceMatchCoinHandleSystem::OnRemove() {
    subscriptions.clear();
    SystemBase::OnRemove();
}

BigInteger RaceMatchCoinHandleSystem::AccumulateCoinInRace() const {
    const GameDataSystem* data = GameDataSystem::Get();
    // At race level 1 the answer is the fixed amount, whatever was earned. The running total is
    // left alone and can still be read through EarnedCoinInRace.
    if (data && data->RaceLevel() == 1)
        return BigInteger(SettingUtility::GameSetting().firstRaceFixedCoinReward);
    return accumulateCoinInRace;
}

void RaceMatchCoinHandleSystem::Add(const BigInteger& coins) {
    accumulateCoinInRace += coins;
    // Only marks the change: an overtake and a destroyed car in the same frame lead to one event
    // with the final sum.
    needFireEvent = true;
}

void RaceMatchCoinHandleSystem::OnLocalPlayerPlaceChanged(const OnLocalPlayerPlaceChangedEventArgs& place) {
    // Only an overtake pays: being passed is a place change too, and paying it would reward
    // losing places (and pay twice for one car that passes and is passed again).
    const bool gained = lastPlace == 0 || place.place < lastPlace;
    // Must come after the comparison above, which needs the old place, and before the payment
    // test, so that unpaid changes are remembered too.
    lastPlace = place.place;
    // The first place event counts as gained, so this limit is what keeps a start at the back from
    // paying: with aiCount 9, place 10 pays nothing and a move up to 9 pays once.
    if (gained && place.place <= SettingUtility::FirstLevelAiSetting().aiCount) {
        ++overTakeOrFinishCount;
        Add(playerOverTakeOrCompleteRaceCoinReward);
    }
}

void RaceMatchCoinHandleSystem::OnCarReachFinishLine(const OnCarReachFinishLineEventArgs& reach) {
    // Other cars cross the line too and pay nothing.
    if (reach.reachCar && reach.reachCar->IsPlayer()) {
        ++overTakeOrFinishCount;
        Add(playerOverTakeOrCompleteRaceCoinReward);
    }
}

void RaceMatchCoinHandleSystem::OnCollideComboUpdated(const OnCollideComboUpdatedEventArgs& combo) {
    const int multiplier = SettingUtility::GameSetting().GetComboCoinRewardMultiplier(combo.combo);
    // Units and coins grow by the same factor: a multiplier of 3 adds 3 units here and three
    // destroy rewards to the total.
    destroyRewardUnits += multiplier;
    Add(playerDestroyCarCoinReward * multiplier);
}

void RaceMatchCoinHandleSystem::OnUpdate(float) {
    if (!needFireEvent) return;
    // Cleared before firing, so coins added by a listener during the event are announced on the
    // next update.
    needFireEvent = false;
    engine::Engine::Current().Events().Fire(this,
                                            OnRaceCoinCountChangedEventArgs::Create(accumulateCoinInRace));
}

}  // namespace game
