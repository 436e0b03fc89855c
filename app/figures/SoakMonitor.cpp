/*
 * Turns the state of a running game into calls on the soak checks, and saves a race's replay when
 * the number of breaches has risen. AfterFrame has to run once after each engine frame, because it
 * finds the arrival in the garage by comparing with the flags of the frame before. `breachesSeen`
 * is raised after each group of checks, so a breach asks for a replay at most once.
 */
#include "app/figures/SoakMonitor.h"

#include <cstdio>

#include "app/figures/RunCounters.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/entities/EntityGroup.h"
#include "engine/entities/EntityManager.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/tween/TweenManager.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/tables/VehicleTable.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/flow/procedures/RaceProcedureBase.h"
#include "game/flow/replay/RaceReplayModule.h"
#include "game/runtime/systems/SystemEntry.h"

namespace app {

std::string SoakMonitor::Report() const {
    std::string text = checks.Report(gameSeconds);
    for (const std::string& path : replays)
        text += "soak: replay of a race that broke a rule: " + path + "\n";
    return text;
}

// Does nothing without a replay module, once the limit is reached, or when there is neither a race
// under way nor a last one. A replay that cannot be saved is only logged: it neither stops the run
// nor counts towards the limit.
void SoakMonitor::AttachReplay() {
    auto* module = game::RaceReplayModule::Current();
    if (!module || static_cast<int>(replays.size()) >= kMaxReplays) return;
    if (!module->RaceUnderWay() && !module->LastRace()) return;
    const long s = static_cast<long>(gameSeconds);
    char stem[48];
    // Game time as hours, minutes and seconds: 3725 s gives "soak-1h02m05s".
    std::snprintf(stem, sizeof stem, "soak-%ldh%02ldm%02lds", s / 3600, s / 60 % 60, s % 60);
    std::string error;
    const std::string path = module->SaveRace(stem, error);
    if (path.empty())
        engine::Log::Warning("soak: the race's replay was not kept: " + error);
    else
        replays.push_back(path);
}

void SoakMonitor::AfterFrame(float deltaTime) {
    gameSeconds += deltaTime;
    // Null while no game data is there; the balance and slot checks wait for it, the others run
    // regardless.
    auto* data = game::GameDataSystem::Get();
    if (data)
        checks.Balances(gameSeconds, data->CoinCount(), data->DiamondCount(),
                        counters.Purchases() + counters.WheelSpins());

    // After a race (the launch's first race included): tweens the moment the garage takes over,
    // before its screen plays anything; entities, systems and routines once it has entered, the
    // race's leaving done.
    auto& procedures = engine.Procedures();
    const bool takenOver = procedures.IsCurrent<game::ProcedureMerge>();
    // True only in the first frame of a garage visit, so the two counts are a snapshot of that
    // moment and stay unchanged until they are judged.
    if (takenOver && !wasTakenOver) {
        tweensAtTakeOver = engine::TweenManager::Current().ActiveCount();
        routinesAtTakeOver = engine.Routines().RunningCount();
    }
    wasTakenOver = takenOver;
    auto* merge = takenOver ? procedures.Get<game::ProcedureMerge>() : nullptr;
    const bool entered = merge && merge->IsEntered();
    // Ten seconds after the garage has entered: the race's leaving and its last coins done.
    if (entered && !wasEntered && counters.Races() > 0) countAt = gameSeconds + kCountDelaySeconds;
    // Leaving the garage early drops the count: entered at 120 s it is due at 130 s, and a race
    // begun at 126 s cancels it, so objects of the new race are not taken for leftovers.
    if (!entered) countAt = -1;
    if (countAt >= 0 && gameSeconds >= countAt) {
        countAt = -1;
        SoakChecks::Counts counts;
        if (auto* entities = engine.Get<engine::EntityManager>()) {
            // Entities still loading count as well, so the total does not depend on how far a load
            // has come.
            counts.entities = entities->LoadedEntityCount() + entities->LoadingEntityCount();
            for (const char* name : {"Road", "CarLogic", "Car", "UiCar", "RaceCamera", "NameBillboard", "Fx"})
                if (auto* group = entities->GetEntityGroup(name); group && group->ShownCount() > 0) {
                    if (!counts.groups.empty()) counts.groups += ", ";
                    counts.groups += name;
                    counts.groups += ' ';
                    counts.groups += std::to_string(group->ShownCount());
                }
        }
        if (game::SystemEntry::instance) counts.systems = game::SystemEntry::instance->ActiveCount();
        counts.tweens = tweensAtTakeOver;
        counts.routines = routinesAtTakeOver;
        checks.BackInGarage(gameSeconds, counts, counters.Races() == 1);
        // What the race left behind: its replay goes with the breach.
        if (checks.Breaches().size() > breachesSeen) {
            breachesSeen = checks.Breaches().size();
            AttachReplay();
        }
    }
    wasEntered = entered;
    const bool inRace = dynamic_cast<game::RaceProcedureBase*>(procedures.Current()) != nullptr;
    checks.Racing(gameSeconds, inRace);
    // Catches breaches of the balance and race length rules. The number seen is raised even
    // outside a race, so a breach in the garage is not pinned on the next race.
    if (checks.Breaches().size() > breachesSeen) {
        breachesSeen = checks.Breaches().size();
        if (inRace) AttachReplay();
    }

    if (gameSeconds < nextMinute) return;
    // Steps from the planned time, not from the current one, so the checks stay at 60, 120, 180 s
    // and do not drift by a frame's overshoot.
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
    if (checks.Breaches().size() > breachesSeen) {
        breachesSeen = checks.Breaches().size();
        if (inRace) AttachReplay();
    }
}

}  // namespace app
