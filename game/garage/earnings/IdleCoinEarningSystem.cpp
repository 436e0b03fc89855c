/*
 * Keeps the sum of what the stored cars earn and pays it into the save at a fixed interval. Car
 * events trigger a new sum, and a changed sum is announced to listeners. The stored amount is
 * always the plain one; the coin rain's multiple is applied on reading, in CurrentPayment, so
 * starting or ending the rain needs no new sum. OnUpdate drives both clocks, the payment timer and
 * the time left of the rain.
 */
#include "game/garage/earnings/IdleCoinEarningSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/platform/FocusEvents.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/VehicleTable.h"
#include "game/runtime/events/GameEventID.h"
#include "game/runtime/events/PlayerEvents.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {
namespace {

const GameSetting& Setting() { return SettingUtility::GameSetting(); }

bool HasFocus() {
    // A host without focus reports (a unit test) always has focus.
    auto* focus = engine::Engine::Exists() ? engine::Engine::Current().Get<engine::FocusEvents>() : nullptr;
    return !focus || focus->HasFocus();
}

// The events that can change which cars are stored, and so the sum.
constexpr int kRefreshEvents[] = {GameEventID::OnCarMerged, GameEventID::OnNewCarGot,
                                  GameEventID::OnCarDeleted};

}  // namespace

IdleCoinEarningSystem* IdleCoinEarningSystem::Get() {
    return SystemEntry::Get<IdleCoinEarningSystem>(SystemID::IdleCoinEarningSystem);
}

void IdleCoinEarningSystem::OnAdd() {
    auto& events = engine::Engine::Current().Events();
    for (int id : kRefreshEvents)
        subscriptions.push_back(
            events.Listen(id, this, &IdleCoinEarningSystem::NeedRefreshEarningCoinAmount));
    // Taken once at the start, since the events above only report later changes.
    RefreshEarningCoinAmount();
}

void IdleCoinEarningSystem::OnRemove() {
    subscriptions.clear();
    SystemBase::OnRemove();
}

void IdleCoinEarningSystem::NeedRefreshEarningCoinAmount(const engine::GameEventArgs&) {
    RefreshEarningCoinAmount();
}

BigInteger IdleCoinEarningSystem::CurrentPayment() const {
    if (!isMultipleEarningCoinRainActivating) return currentCoinEarningAmount;
    return currentCoinEarningAmount * Setting().idleCoinRainMultiple;
}

void IdleCoinEarningSystem::RefreshEarningCoinAmount() {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    BigInteger sum = 0;
    // Every stored slot counts, wrapped gift boxes and slots not yet on the grid included.
    for (int level : data->CarLevelsOnSlot()) {
        if (level <= 0) continue;
        if (const VehicleTable::Row* row = VehicleTable::Find(level))
            sum += NumberUtility::ToBigInteger(row->CoinEarning());
    }
    // An unchanged sum fires no event, so listeners are not called for car moves that leave the
    // income the same.
    if (sum == currentCoinEarningAmount) return;
    currentCoinEarningAmount = sum;
    const BigInteger earning = CurrentPayment();
    engine::Engine::Current().Events().Fire(
        this, OnTotalIdleCoinEarningChangedEventArgs::Create(
                  earning, NumberUtility::Division(earning, Setting().idleCoinEarningIntervalTime)));
}

// Without focus the payment timer stands still, while the rain's time goes on by the full,
// uncapped delta.
void IdleCoinEarningSystem::OnUpdate(float deltaTime) {
    float dt = deltaTime;
    if (HasFocus()) {
        // A hitch pays at most one second's worth of time.
        dt = std::min(deltaTime, 1.0f);
        timer += dt;
        const float interval = Setting().idleCoinEarningIntervalTime;
        if (interval > 0 && timer >= interval) {
            // Keeps the remainder so that payments do not drift: at a 2 second interval, a timer
            // of 2.1 goes on from 0.1.
            timer -= interval;
            EarningCoinOnce();
        }
    }
    // The rain ends one update after its time runs out. A payment due in that last update is made
    // above, before the flag falls, and is still multiplied.
    if (multipleEarningRemainedSeconds > 0) {
        multipleEarningRemainedSeconds -= dt;
    } else if (isMultipleEarningCoinRainActivating) {
        // The flag goes down before the refresh, so an event fired from there already carries the
        // plain amount. The refresh comes before the status, which then reports the newest sum.
        isMultipleEarningCoinRainActivating = false;
        multipleEarningRemainedSeconds = 0;
        RefreshEarningCoinAmount();
        FireStatus(false, currentCoinEarningAmount);
    }
}

void IdleCoinEarningSystem::EarningCoinOnce() {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data || currentCoinEarningAmount <= 0) return;
    data->IncreaseCoin(CurrentPayment());
}

void IdleCoinEarningSystem::FireStatus(bool isEnable, const BigInteger& earning) {
    auto& events = engine::Engine::Current().Events();
    events.Fire(this, OnCoinRainMultipleEarningStatusChangedEventArgs::Create(isEnable, earning));
    events.Fire(this, OnTotalIdleCoinEarningChangedEventArgs::Create(
                          earning, NumberUtility::Division(earning, Setting().idleCoinEarningIntervalTime)));
}

void IdleCoinEarningSystem::ActiveMultipleEarning() {
    // Set before CurrentPayment is read below, so that the status carries the multiplied amount. A
    // call during a rain sets its time back to the full duration.
    isMultipleEarningCoinRainActivating = true;
    multipleEarningRemainedSeconds = Setting().idleCoinRainMultipleEarningDuration;
    FireStatus(true, CurrentPayment());
}

void IdleCoinEarningSystem::DeActiveMultipleEarning() {
    // Ending a rain that is not running fires nothing.
    if (!isMultipleEarningCoinRainActivating) return;
    isMultipleEarningCoinRainActivating = false;
    multipleEarningRemainedSeconds = 0;
    FireStatus(false, currentCoinEarningAmount);
}

}  // namespace game
