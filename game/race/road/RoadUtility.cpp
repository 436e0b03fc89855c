/*
 * Joins road pieces end to end and measures distances over an ordered list of them. A position on
 * a piece is a fraction of its length, so a distance is the sum of whole pieces passed plus
 * fractions of the pieces at both ends. The measuring functions depend on the list running in
 * driving order; they keep no state and read the current piece from the detectors at each call.
 */
#include "game/race/road/RoadUtility.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Node.h"
#include "game/race/car/CarEntity.h"
#include "game/race/road/RoadDetector.h"
#include "game/race/road/RoadEntity.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {
namespace {

float Fraction(const RoadDetector* d) {
    return d->CurrentRoadEntity()->CalculatePercentAlongRoad(d->CurrentRoadSurfacePoint());
}

}  // namespace

// Turns the whole next piece by the rotation that carries its entrance onto the previous exit.
// With an exit at 90 degrees of yaw and an entrance at 30, r is a turn of 60, applied on the left
// of the node's own rotation.
void RoadUtility::AppendRoadEntities(RoadEntity* previousRoad, RoadEntity* nextRoad) {
    if (!previousRoad || !nextRoad) return;
    engine::Node* node = nextRoad->CachedTransform();
    const glm::quat r =
        previousRoad->ExitTransform()->Rotation() * glm::inverse(nextRoad->EntranceTransform()->Rotation());
    node->SetRotation(glm::normalize(r * node->Rotation()));
    // The entrance is read again only now: turning the node has moved it, so an offset taken
    // before the rotation would leave a gap between the pieces.
    node->SetPosition(node->Position() + (previousRoad->ExitTransform()->Position() -
                                          nextRoad->EntranceTransform()->Position()));
}

void RoadUtility::AttachRoadEntityBefore(RoadEntity* targetRoad, RoadEntity* road) {
    if (!targetRoad || !road) return;
    engine::Node* node = road->CachedTransform();
    const glm::quat r =
        targetRoad->EntranceTransform()->Rotation() * glm::inverse(road->ExitTransform()->Rotation());
    node->SetRotation(glm::normalize(r * node->Rotation()));
    // As in AppendRoadEntities, the offset has to be measured after the turn, here from the exit
    // of the moved piece.
    node->SetPosition(node->Position() +
                      (targetRoad->EntranceTransform()->Position() - road->ExitTransform()->Position()));
}

// The first listed piece that holds either detector decides which one is behind, and the walk
// starts from that one. When both share a piece, the smaller fraction goes first, which keeps the
// result from turning negative.
float RoadUtility::CalculateDistanceOnRoadBetweenRoadDetector(const RoadDetector* d1, const RoadDetector* d2,
                                                              const std::vector<RoadEntity*>& list) {
    if (!d1 || !d2 || !d1->CurrentRoadEntity() || !d2->CurrentRoadEntity()) return 0;
    for (RoadEntity* road : list) {
        const bool first = road == d1->CurrentRoadEntity();
        const bool second = road == d2->CurrentRoadEntity();
        if (first && !second) return CalculateDistanceAlongRoadFromRoadDetectorToRoadDetector(d1, d2, list);
        if (second && !first) return CalculateDistanceAlongRoadFromRoadDetectorToRoadDetector(d2, d1, list);
        if (first && second) {
            const float p1 = Fraction(d1);
            const float p2 = Fraction(d2);
            if (p1 == p2) return 0;
            return p1 < p2 ? CalculateDistanceAlongRoadFromRoadDetectorToRoadDetector(d1, d2, list)
                           : CalculateDistanceAlongRoadFromRoadDetectorToRoadDetector(d2, d1, list);
        }
    }
    return 0;
}

// On different pieces this adds the rest of the first, the full pieces between and the covered
// part of the last. With lengths 40, 30 and 40, from at 0.25 and to at 0.5, that is 30 + 30 + 20 =
// 80.
float RoadUtility::CalculateDistanceAlongRoadFromRoadDetectorToRoadDetector(
    const RoadDetector* from, const RoadDetector* to, const std::vector<RoadEntity*>& list) {
    if (!from || !to || !from->CurrentRoadEntity() || !to->CurrentRoadEntity()) return 0;
    RoadEntity* fromRoad = from->CurrentRoadEntity();
    RoadEntity* toRoad = to->CurrentRoadEntity();
    if (fromRoad == toRoad) return (Fraction(to) - Fraction(from)) * fromRoad->RoadLength();
    float sum = 0;
    bool walking = false;
    for (RoadEntity* road : list) {
        if (!walking) {
            if (road != fromRoad) continue;
            walking = true;
            sum += (1 - Fraction(from)) * road->RoadLength();
            continue;
        }
        if (road == toRoad) return sum + Fraction(to) * road->RoadLength();
        sum += road->RoadLength();
    }
    // Reached when `to` is not met after `from`: the result is then the distance to the end of the
    // list, or 0 if `from` is not listed.
    return sum;
}

float RoadUtility::CalculateRoadsTotalLength(const std::vector<RoadEntity*>& allRoads) {
    float sum = 0;
    // Null entries are skipped and add no length.
    for (const RoadEntity* road : allRoads)
        if (road) sum += road->RoadLength();
    return sum;
}

bool RoadUtility::TryCalculateDistanceBetweenCarAndStart(const CarEntity* car,
                                                         const std::vector<RoadEntity*>& raceRoads,
                                                         float& distance) {
    const RoadDetector* detector =
        car ? car->GetComponent<RoadDetector>(EntityComponentID::RoadDetector) : nullptr;
    if (!detector || !detector->CurrentRoadEntity()) return false;
    const RoadEntity* piece = detector->CurrentRoadEntity();
    float sum = 0;
    // If no listed piece matches, sum ends up as the length of the whole race road, which the
    // finish piece below builds on.
    for (const RoadEntity* road : raceRoads) {
        if (road == piece) {
            distance =
                sum + piece->CalculatePercentAlongRoad(detector->CurrentRoadCenter()) * road->RoadLength();
            return true;
        }
        sum += road->RoadLength();
    }
    // The finish piece lies beyond every race piece: counting it as 0 would throw a car that
    // reached it back behind the whole field.
    if (piece->FinishLine()) {
        const float along = piece->CalculatePercentAlongRoad(detector->CurrentRoadCenter());
        // A negative fraction is cut to 0, so the distance does not drop below the race road's
        // length. With 80 metres of race road and a quarter of a 40 metre finish piece, it is 90.
        distance = sum + (along > 0 ? along : 0) * piece->RoadLength();
        return true;
    }
    distance = 0;
    return true;
}

float RoadUtility::CalculateDistanceBetweenCarAndStart(const CarEntity* car,
                                                       const std::vector<RoadEntity*>& raceRoads) {
    if (!car) throw GameLogicException("car is null");
    // Tested before measuring so that a missing detector and a detector without a road give
    // different messages.
    if (!car->ContainComponent(EntityComponentID::RoadDetector))
        throw GameLogicException(car->CachedTransform()->Name() + " 没有 RoadDetector 组件");
    float distance = 0;
    if (!TryCalculateDistanceBetweenCarAndStart(car, raceRoads, distance))
        throw GameLogicException(car->CachedTransform()->Name() + " 检测不到道路");
    return distance;
}

glm::vec3 RoadUtility::FindRandomPositionAheadOfCar(const CarEntity* car, float aheadMeter,
                                                    const std::vector<RoadEntity*>& list) {
    const glm::vec3 own = car && car->CachedTransform() ? car->CachedTransform()->Position() : glm::vec3(0);
    const RoadDetector* detector =
        car ? car->GetComponent<RoadDetector>(EntityComponentID::RoadDetector) : nullptr;
    if (!detector || !detector->CurrentRoadEntity()) return own;
    RoadEntity* piece = detector->CurrentRoadEntity();
    const float p = piece->CalculatePercentAlongRoad(own);
    float rest = (1 - p) * piece->RoadLength();
    // With a quarter of a 40 metre piece covered, rest is 30; 10 metres ahead stays on this piece
    // at 0.25 + 10 / 40 = 0.5.
    if (aheadMeter < rest)
        return piece->GetRoadRandomPositionAlongRoadPercent(p + aheadMeter / piece->RoadLength(), 1);
    bool walking = false;
    RoadEntity* last = nullptr;
    for (RoadEntity* road : list) {
        last = road;
        if (!walking) {
            walking = road == piece;
            continue;
        }
        // Here rest is the distance from the car to the entrance of this road. For 50 metres ahead
        // with rest 30 and a 40 metre road, the fraction is (50 - 30) / 40 = 0.5.
        if (aheadMeter <= rest + road->RoadLength())
            return road->GetRoadRandomPositionAlongRoadPercent((aheadMeter - rest) / road->RoadLength(), 1);
        rest += road->RoadLength();
    }
    if (!last) return own;
    // The target lies beyond the list, or the car's piece is not in it: both end at the last
    // road's exit end.
    return last->GetRoadRandomPositionAlongRoadPercent(1, 1);
}

}  // namespace game
