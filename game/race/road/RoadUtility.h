#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace game {

class CarEntity;
class RoadDetector;
class RoadEntity;

// Joining road pieces and measuring along them.
class RoadUtility {
public:
    // Puts nextRoad's entrance on previousRoad's exit, turned the same way.
    static void AppendRoadEntities(RoadEntity* previousRoad, RoadEntity* nextRoad);
    // Puts road's exit on targetRoad's entrance, turned the same way.
    static void AttachRoadEntityBefore(RoadEntity* targetRoad, RoadEntity* road);

    // The distance along the road between two detectors, never negative; 0 when either has no
    // road or neither piece is in the list.
    static float CalculateDistanceOnRoadBetweenRoadDetector(const RoadDetector* roadDetector1,
                                                            const RoadDetector* roadDetector2,
                                                            const std::vector<RoadEntity*>& allRoadList);
    // From `from` forward to `to`: negative when `to` is behind on the same piece.
    static float CalculateDistanceAlongRoadFromRoadDetectorToRoadDetector(
        const RoadDetector* fromRoadDetector, const RoadDetector* toRoadDetector,
        const std::vector<RoadEntity*>& allRoadList);
    static float CalculateRoadsTotalLength(const std::vector<RoadEntity*>& allRoads);
    // How far the car has come along the race pieces: 0 behind the start line; on the finish
    // piece the whole race road plus the way along it. Throws GameLogicException when the car
    // has no road detector or its detector knows no road.
    static float CalculateDistanceBetweenCarAndStart(const CarEntity* car,
                                                     const std::vector<RoadEntity*>& raceRoads);
    // The same, false (and `distance` untouched) instead of throwing.
    static bool TryCalculateDistanceBetweenCarAndStart(const CarEntity* car,
                                                       const std::vector<RoadEntity*>& raceRoads,
                                                       float& distance);
    // A random point on the road aheadMeter metres ahead of the car (the end of the list at most).
    static glm::vec3 FindRandomPositionAheadOfCar(const CarEntity* car, float aheadMeter,
                                                  const std::vector<RoadEntity*>& allRoadList);
};

}  // namespace game
