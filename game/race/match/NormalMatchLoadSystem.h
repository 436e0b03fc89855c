#pragma once

#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "game/runtime/common/CurrentRace.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

class AiSetting;
class BoosterEntity;
class CarEntity;
class RoadEntity;
struct RoadEntityNameSet;
struct RoadSetting;

// Builds the match: the road of pieces, its booster pads and ramp, the computer cars ahead of
// the player; starts the computer driving, shortens the first race's road, and hides all of it
// when removed.
class NormalMatchLoadSystem final : public SystemBase, public RaceMatchAnswers {
public:
    NormalMatchLoadSystem();
    ~NormalMatchLoadSystem() override;

    static NormalMatchLoadSystem* Get();
    int ID() const override { return SystemID::NormalMatchLoadSystem; }
    void OnRemove() override;

    // The road, then the boosters; completes when all are shown (fails with the load's error).
    engine::Task<> LoadCompleteRaceRoadAsync(const RoadSetting& roadSetting);
    // The computer cars ahead of the player's car, which must stand on the road with its detector.
    engine::Task<> SpawnAiAtStartAsync(CarEntity* localPlayerCar, const AiSetting& aiSetting);
    void EnableAiMovement(const AiSetting& aiSetting);
    // First race: the finish moves up to a few pieces ahead of the player.
    void DeployFinishToAheadOfLocalPlayer();

    const std::vector<RoadEntity*>& AllRoadEntities() const override { return allRoadEntities; }
    const std::vector<RoadEntity*>& RaceRoadsEntities() const override { return raceRoadsEntities; }
    const std::vector<CarEntity*>& AllAiList() const override { return allAiList; }
    const std::vector<BoosterEntity*>& AllBoosterEntities() const { return allBoosterEntities; }
    int CurrentRoadStyleIndex() const { return currentRoadStyleIndex; }
    // Rises each time the race road changes after loading (the first race's shortening), so
    // whoever copied it knows to copy it again.
    int RoadVersion() const { return roadVersion; }

    // The levels of `count` cars drawn from [range[0], range[1]] without the player's level,
    // ascending. A range shorter than the count repeats its levels; a range holding only the
    // player's level gives that level.
    static std::vector<int> FullFillLevelList(const std::vector<int>& range, int count, int playerLevel);

private:
    engine::Task<> SpawnInitialRoadEntities(const RoadSetting& roadSetting);
    engine::Task<> SpawnInitialBoosterEntities(const RoadSetting& roadSetting);
    engine::Task<> PlacePlaneBoosters(RoadEntity* piece, int count);
    void AddRoad(RoadEntity* road, int counter, bool race);
    void MoveStrandedCarsOnto(RoadEntity* piece);

    std::vector<RoadEntity*> allRoadEntities;
    std::vector<RoadEntity*> raceRoadsEntities;
    std::vector<CarEntity*> allAiList;
    std::vector<BoosterEntity*> allBoosterEntities;
    int currentRoadStyleIndex = 0;
    int roadVersion = 0;
    // Routines still running when the system goes see this turn false and stop.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace game
