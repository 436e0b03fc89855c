/*
 * Watches a long bot run from outside and hands its readings to the soak checks, which judge them.
 * Balances and the racing state are passed on after each frame, leftover counts once per return to
 * the garage, and memory, exceptions and merge slots once per minute of game time. The state kept
 * between frames serves to notice the moment something changes and to remember when the next
 * reading is due.
 */
#include "app/SoakMonitor.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/entities/EntityGroup.h"
#include "engine/entities/EntityManager.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/tween/TweenManager.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/screen/ProcedureMerge.h"
#include "game/race_flow/procedures/RaceProcedureBase.h"
#include "game/runtime/systems/RunStats.h"
#include "game/runtime/systems/SystemEntry.h"

namespace app {

// Call once after each engine frame with that frame's step: the clock here is the sum of the
// steps, not wall time.
void SoakMonitor::AfterFrame(float deltaTime) {
    gameSeconds += deltaTime;
    auto* data = game::GameDataSystem::Get();
    const auto& stats = game::RunStats::Get();
    if (data)
        checks.Balances(gameSeconds, data->CoinCount(), data->DiamondCount(),
                        stats.purchases + stats.wheelSpins);

    // After a race (the launch's first race included): tweens the moment the garage takes over,
    // before its screen plays anything; entities, systems and routines once it has entered, the
    // race's leaving done.
    auto& procedures = engine.Procedures();
    const bool takenOver = procedures.IsCurrent<game::ProcedureMerge>();
    // True only on the first frame of the garage's turn. The two counts are held until the delayed
    // check below reports them.
    if (takenOver && !wasTakenOver) {
        tweensAtTakeOver = engine::TweenManager::Current().ActiveCount();
        routinesAtTakeOver = engine.Routines().RunningCount();
    }
    wasTakenOver = takenOver;
    auto* merge = takenOver ? procedures.Get<game::ProcedureMerge>() : nullptr;
    const bool entered = merge && merge->IsEntered();
    // Ten seconds after the garage has entered: the race's leaving and its last coins done.
    if (entered && !wasEntered && stats.races > 0) countAt = gameSeconds + kCountDelaySeconds;
    // Leaving the garage during the delay cancels the count; -1 means none is pending. A garage
    // entered at second 100 is counted at 110 only if it is still entered then.
    if (!entered) countAt = -1;
    if (countAt >= 0 && gameSeconds >= countAt) {
        countAt = -1;
        SoakChecks::Counts counts;
        if (auto* entities = engine.Get<engine::EntityManager>()) {
            // Entities still loading count too, so one that is on its way in is not missed.
            counts.entities = entities->LoadedEntityCount() + entities->LoadingEntityCount();
            for (const char* name : {"Road", "CarLogic", "Car", "UiCar", "RaceCamera", "NameBillboard", "Fx"})
                if (auto* group = entities->GetEntityGroup(name); group && group->ShownCount() > 0) {
                    // Builds a readable list of the groups that still show something, such as
                    // "Road 3, Car 1".
                    if (!counts.groups.empty()) counts.groups += ", ";
                    counts.groups += name;
                    counts.groups += ' ';
                    counts.groups += std::to_string(group->ShownCount());
                }
        }
        if (game::SystemEntry::instance) counts.systems = game::SystemEntry::instance->ActiveCount();
        // These two are the numbers from the take-over, while entities and systems are counted
        // now.
        counts.tweens = tweensAtTakeOver;
        counts.routines = routinesAtTakeOver;
        checks.BackInGarage(gameSeconds, counts, stats.races == 1);
    }
    // Updated after the test above, so the count is armed once per entry and not again while the
    // garage stays entered.
    wasEntered = entered;
    checks.Racing(gameSeconds, dynamic_cast<game::RaceProcedureBase*>(procedures.Current()) != nullptr);

    if (gameSeconds < nextMinute) return;
    // Adding to the due time, not to the present time, keeps the readings from drifting: one taken
    // slightly late does not push back the next.
    nextMinute += 60;
    checks.Exceptions(gameSeconds, engine::Log::ExceptionCount());
    checks.Memory(gameSeconds, ResidentMb());
    if (data) {
        SoakChecks::Garage garage;
        garage.slotLevels.assign(data->CarLevelsOnSlot().begin(), data->CarLevelsOnSlot().end());
        garage.usableSlots = data->TotalMergeSlotCount();
        garage.topCarLevel = game::VehicleTable::MaximumVehicleLevel();
        garage.maxUnlockCarLevel = data->MaxUnlockCarLevel();
        garage.selectedCarLevel = data->CurrentSelectedCarLeve();
        checks.Slots(gameSeconds, garage);
    }
}

}  // namespace app
