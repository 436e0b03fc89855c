#pragma once

#include <vector>

#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

class CarEntity;
class RoadEntity;

// Ranks the player among the computer cars every frame by distance from the start and keeps
// the player's and the leader's progress along the race road.
class MatchPlaceSystem final : public SystemBase {
public:
    int ID() const override { return SystemID::MatchPlaceSystem; }
    void OnAdd() override;
    void OnUpdate(float deltaTime) override;

    int LocalPlayerPlace() const { return localPlayerPlace; }
    float LocalPlayerMatchProgress() const { return localPlayerMatchProgress; }
    float FirstPlayerMatchProgress() const { return firstPlayerMatchProgress; }
    int TotalPlayerCount() const { return static_cast<int>(allAis.size()) + 1; }
    float RaceRoadsTotalLength() const { return raceRoadsTotalLength; }

    // How the race went for the player so far, from the moment its car drives until it crosses
    // the finish line: the driving time, the time it spent within kNearDistance along the road
    // of a computer car still driving, and how often its place changed.
    static constexpr float kNearDistance = 60;
    float RaceSeconds() const { return raceSeconds; }
    float NearSeconds() const { return nearSeconds; }
    int PlaceChanges() const { return placeChanges; }

private:
    void CopyRoads();
    // Distance from the start; a car that has lost the road (past the end of the finish piece)
    // keeps the last distance it had.
    float DistanceOf(const CarEntity* car, float& last) const;
    void UpdateLocalPlayerPlace(float distance);
    void UpdateLocalPlayerAndFirstPlayerMatchProgress(float distance);
    void UpdateRaceFigures(float distance, float deltaTime);

    std::vector<RoadEntity*> raceRoads;
    float raceRoadsTotalLength = 0;
    std::vector<CarEntity*> allAis;
    std::vector<float> aiLastDistances;
    CarEntity* localPlayer = nullptr;
    float localPlayerLastDistance = 0;
    int localPlayerPlace = 0;
    float localPlayerMatchProgress = 0;
    float firstPlayerMatchProgress = 0;
    int roadVersion = 0;
    float raceSeconds = 0;
    float nearSeconds = 0;
    int placeChanges = 0;
};

}  // namespace game
