/*
 * Tracks the player's place by comparing its distance along the race roads with that of the one
 * computer car directly ahead. OnAdd copies the roads and cars and puts the player last; each
 * update then measures the player once and uses that distance for the place, the progress values
 * and the race figures. The car list is read from rear to front, with the leader at the back. Each
 * car's last known distance is kept for moments when it can't be measured.
 */
#include "game/race/match/MatchPlaceSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "game/race/car/CarEntity.h"
#include "game/race/match/NormalMatchLoadSystem.h"
#include "game/race/road/RoadUtility.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/components/EntityComponentID.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {

void MatchPlaceSystem::CopyRoads() {
    const std::vector<RoadEntity*>* roads = CommonUtility::GetCurrentMatchRaceRoads();
    if (!roads || roads->empty()) throw GameLogicException("MatchPlaceSystem 无法获取到当前的比赛赛道");
    raceRoads = *roads;
    raceRoadsTotalLength = RoadUtility::CalculateRoadsTotalLength(raceRoads);
    // The version is remembered with the copied roads, so OnUpdate copies again only after the
    // road has changed.
    if (const NormalMatchLoadSystem* match = NormalMatchLoadSystem::Get()) roadVersion = match->RoadVersion();
}

void MatchPlaceSystem::OnAdd() {
    CopyRoads();
    localPlayer = CommonUtility::CurrentRaceLocalPlayerCar();
    if (!localPlayer) throw GameLogicException("MatchPlaceSystem 无法获取到玩家的车辆");
    const std::vector<CarEntity*>* ais = CommonUtility::GetCurrentMatchAis();
    if (!ais) throw GameLogicException("MatchPlaceSystem 无法获取到AI列表");
    allAis = *ais;
    aiLastDistances.assign(allAis.size(), 0.0f);
    localPlayerLastDistance = 0;
    // The player starts behind everyone: with 5 computer cars this is place 6. The event below
    // gives listeners that starting place.
    localPlayerPlace = static_cast<int>(allAis.size()) + 1;
    engine::Engine::Current().Events().Fire(this,
                                            OnLocalPlayerPlaceChangedEventArgs::Create(localPlayerPlace));
}

float MatchPlaceSystem::DistanceOf(const CarEntity* car, float& last) const {
    float distance = 0;
    // The caller's slot changes only when the measurement succeeds; a car never measured yet
    // counts as being at 0.
    if (RoadUtility::TryCalculateDistanceBetweenCarAndStart(car, raceRoads, distance)) last = distance;
    return last;
}

void MatchPlaceSystem::OnUpdate(float deltaTime) {
    if (!localPlayer) return;
    // The first race's road gets shorter ahead of the player: measure on the road that is left.
    if (const NormalMatchLoadSystem* match = NormalMatchLoadSystem::Get();
        match && match->RoadVersion() != roadVersion)
        CopyRoads();
    // Measured after the roads are refreshed, so the distance and the total length belong to the
    // same road.
    const float d = DistanceOf(localPlayer, localPlayerLastDistance);
    UpdateLocalPlayerPlace(d);
    UpdateLocalPlayerAndFirstPlayerMatchProgress(d);
    UpdateRaceFigures(d, deltaTime);
}

void MatchPlaceSystem::UpdateRaceFigures(float distance, float deltaTime) {
    // Time counts only while the player's car has CarLogicMove and hasn't finished, which leaves
    // out the wait before the start and the run after the line.
    if (!localPlayer->ContainComponent(EntityComponentID::CarLogicMove) ||
        localPlayer->ContainComponent(EntityComponentID::CarRaceCompleteFlag))
        return;
    raceSeconds += deltaTime;
    for (size_t i = 0; i < allAis.size(); ++i) {
        const CarEntity* car = allAis[i];
        if (car->ContainComponent(EntityComponentID::CarBreaker) ||
            car->ContainComponent(EntityComponentID::CarRaceCompleteFlag))
            continue;
        // Near means ahead or behind alike. The first near car ends the search, so a frame adds
        // its time once even in a crowd.
        if (std::abs(DistanceOf(car, aiLastDistances[i]) - distance) <= kNearDistance) {
            nearSeconds += deltaTime;
            break;
        }
    }
}

void MatchPlaceSystem::UpdateLocalPlayerPlace(float distance) {
    if (localPlayerPlace <= 1) return;
    // Index of the car one place ahead: with 5 computer cars, place 6 gives 0, the rearmost, and
    // place 2 gives 4, the leader. A place beyond the field would wrap to a huge unsigned index,
    // which the next check turns away.
    const size_t ahead = allAis.size() - static_cast<size_t>(localPlayerPlace) + 1;
    if (ahead >= allAis.size()) return;
    CarEntity* car = allAis[ahead];
    // A car that has finished can no longer be overtaken, so the place stays behind it.
    if (car->ContainComponent(EntityComponentID::CarRaceCompleteFlag)) return;
    // Drawing level is enough. One car is tested per update, so passing two at once takes two
    // updates and fires an event for each place.
    if (distance >= DistanceOf(car, aiLastDistances[ahead])) {
        --localPlayerPlace;
        ++placeChanges;
        engine::Engine::Current().Events().Fire(this,
                                                OnLocalPlayerPlaceChangedEventArgs::Create(localPlayerPlace));
    }
}

void MatchPlaceSystem::UpdateLocalPlayerAndFirstPlayerMatchProgress(float distance) {
    // An empty length becomes 1 to keep the divisions below from dividing by zero.
    const float total = raceRoadsTotalLength > 0 ? raceRoadsTotalLength : 1;
    localPlayerMatchProgress = std::clamp(distance / total, 0.0f, 1.0f);
    // In first place, or with no computer cars, the player is the leader and both progress values
    // are the same.
    if (localPlayerPlace <= 1 || allAis.empty()) {
        firstPlayerMatchProgress = localPlayerMatchProgress;
        return;
    }
    CarEntity* leader = allAis.back();
    // A finished leader is shown at the full distance, whatever its last measured position was.
    if (leader->ContainComponent(EntityComponentID::CarRaceCompleteFlag)) {
        firstPlayerMatchProgress = 1;
        return;
    }
    firstPlayerMatchProgress = std::clamp(DistanceOf(leader, aiLastDistances.back()) / total, 0.0f, 1.0f);
}

}  // namespace game
