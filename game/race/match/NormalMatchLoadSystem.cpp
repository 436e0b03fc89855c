/*
 * Lays out a race and takes it down again. Loading chains road pieces end to end, then puts
 * boosters on the race pieces; spawning sets computer cars on that road ahead of the player, and a
 * later call gives them their movement. The loaders are coroutines that fill the member lists as
 * entities appear and, after a wait, stop if the system was removed meanwhile. The full road list
 * is kept in driving order: a piece behind the start, the race pieces, the finish. Shortening the
 * first race relies on that order and also deals with the boosters and cars it strands.
 */
#include "game/race/match/NormalMatchLoadSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/RoadSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/VehicleTable.h"
#include "game/race/RacePrefabRegistry.h"
#include "game/race/car/CarAiControl.h"
#include "game/race/car/CarAiStartBoosting.h"
#include "game/race/car/CarEntity.h"
#include "game/race/car/CarFinishLineDetector.h"
#include "game/race/car/CarLogicMove.h"
#include "game/race/car/CarModelLoader.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/car/CarPace.h"
#include "game/race/car/CarViewMove.h"
#include "game/race/car/CarWheelControl.h"
#include "game/race/road/BoosterEntity.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RampBoosterMovement.h"
#include "game/race/road/RoadDetector.h"
#include "game/race/road/RoadEntity.h"
#include "game/race/road/RoadNamePicker.h"
#include "game/race/road/RoadPieceTurn.h"
#include "game/race/road/RoadType.h"
#include "game/race/road/RoadUtility.h"
#include "game/runtime/assets/EntityGroupName.h"
#include "game/runtime/assets/EntityUtility.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/common/RaceRandom.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {
namespace {

// The draws and shuffles below share the race's one generator, so adding, dropping or reordering a
// draw changes the results of those after it.
engine::Random& Rng() { return RaceRandom::Get(); }

// A pooled piece still stands where its last race put it, and joining it to the road turns it
// from there: from the origin, the same road comes out to the last bit whatever the pool holds.
void ResetPose(RoadEntity& road) {
    road.CachedTransform()->SetPosition(glm::vec3(0));
    // glm takes w first, so this is the identity rotation.
    road.CachedTransform()->SetRotation(glm::quat(1, 0, 0, 0));
}

std::string Name(const engine::Entity* entity) {
    return entity && entity->CachedTransform() ? entity->CachedTransform()->Name() : std::string("(none)");
}

// Pads and computer cars start in the two side lanes, never on the middle of the road: only a
// driver who steers takes a pad's boost or rams a car, one left to run straight on does not.
constexpr float kPadLaneFromMiddle = 3.0f;
constexpr float kCarLaneFromMiddle = 2.3f;
// The outermost lane lies this far inside the road's edge.
constexpr float kLaneFromEdge = 1.2f;

// The same point moved across the road into a side lane, keeping its side and its share of it.
glm::vec3 OffTheMiddle(const RoadEntity& piece, const glm::vec3& position, float fromMiddle) {
    // The sideways offset x picks the side and, as a share of the half width, the place between
    // the innermost and outermost lane. The result is built from the centre point and the right
    // vector alone, so any height the given point had above the road is dropped.
    glm::vec3 center, forward, up, right;
    piece.CalculateRoadInfosAtPoint(position, center, forward, up, right);
    const float half = SettingUtility::GameSetting().RoadHalfWidth();
    const float x = glm::dot(position - center, right);
    const float share = half > 0 ? std::min(1.0f, std::abs(x) / half) : 0.0f;
    // With a half width of 6 and fromMiddle 3, the lanes span 3 to 4.8: x = 3 is a share of 0.5
    // and gives 3.9, x = -6 gives -4.8. On a road too narrow for a span, the max leaves the lane
    // at fromMiddle.
    const float lane = fromMiddle + std::max(0.0f, half - kLaneFromEdge - fromMiddle) * share;
    // A point exactly on the middle goes to the right.
    return center + right * (x < 0 ? -lane : lane);
}

// The piece that RoadUtility::FindRandomPositionAheadOfCar picks its point on.
RoadEntity* PieceAhead(const CarEntity* car, float ahead, const std::vector<RoadEntity*>& list) {
    // Null when there is no car, no detector or no piece under the car; the caller then keeps its
    // point as it is.
    const auto* detector = car ? car->GetComponent<RoadDetector>(EntityComponentID::RoadDetector) : nullptr;
    if (!detector || !detector->CurrentRoadEntity()) return nullptr;
    RoadEntity* piece = detector->CurrentRoadEntity();
    // Road left on the car's own piece: a quarter of the way along a piece of length 40 leaves 30.
    float rest =
        (1 - piece->CalculatePercentAlongRoad(car->CachedTransform()->Position())) * piece->RoadLength();
    if (ahead < rest) return piece;
    // Pieces up to and including the car's own are skipped, then lengths add up until they cover
    // the distance. With 30 left and a next piece of 40, a distance of 50 falls on that next
    // piece, since 50 <= 70.
    bool walking = false;
    RoadEntity* last = nullptr;
    for (RoadEntity* road : list) {
        last = road;
        if (!walking) {
            walking = road == piece;
            continue;
        }
        if (ahead <= rest + road->RoadLength()) return road;
        rest += road->RoadLength();
    }
    // A distance beyond the end of the road gives the last piece, and an empty list gives null.
    return last;
}

}  // namespace

NormalMatchLoadSystem::NormalMatchLoadSystem() { RacePrefabRegistry::RegisterAll(); }
// Running coroutines hold their own share of this flag, so they can still read it after the object
// is gone.
NormalMatchLoadSystem::~NormalMatchLoadSystem() { *alive = false; }

NormalMatchLoadSystem* NormalMatchLoadSystem::Get() {
    return SystemEntry::Get<NormalMatchLoadSystem>(SystemID::NormalMatchLoadSystem);
}

// The flag falls first and is never raised again, so a load still waiting hides the entity it
// receives instead of adding it to the emptied lists.
void NormalMatchLoadSystem::OnRemove() {
    *alive = false;
    for (RoadEntity* road : allRoadEntities) EntityUtility::HideEntity(road);
    allRoadEntities.clear();
    raceRoadsEntities.clear();
    for (CarEntity* car : allAiList) {
        // What is mounted on the car is released while the car is still shown.
        car->ReleaseMountedEntities();
        EntityUtility::HideEntity(car);
    }
    allAiList.clear();
    for (BoosterEntity* booster : allBoosterEntities) EntityUtility::HideEntity(booster);
    allBoosterEntities.clear();
    SystemBase::OnRemove();
}

engine::Task<> NormalMatchLoadSystem::LoadCompleteRaceRoadAsync(const RoadSetting& roadSetting) {
    if (const GameDataSystem* data = GameDataSystem::Get()) {
        // With 5 levels per style, levels 1 to 5 give index 0 and 6 to 10 give 1. Zero levels per
        // style means the first style throughout.
        const int per = SettingUtility::GameSetting().switchToNextRoadStylePerLevel;
        currentRoadStyleIndex = per == 0 ? 0 : (data->RaceLevel() - 1) / per;
    }
    // Both spawn routines take this copy by reference. It lives in this coroutine's frame and so
    // outlasts them, even if the caller's setting does not.
    const RoadSetting setting = roadSetting;
    // Taken before the first wait, because afterwards the object itself, and with it the member,
    // may be gone.
    std::shared_ptr<bool> live = alive;
    co_await SpawnInitialRoadEntities(setting);
    if (!*live) co_return;
    co_await SpawnInitialBoosterEntities(setting);
}

// Appends at the far end, so calls must come in driving order. The race list leaves out the finish
// and the piece behind the start, which is why boosters are not placed on those.
void NormalMatchLoadSystem::AddRoad(RoadEntity* road, int counter, bool race) {
    road->CachedTransform()->SetName("road " + std::to_string(counter));
    allRoadEntities.push_back(road);
    if (race) raceRoadsEntities.push_back(road);
}

engine::Task<> NormalMatchLoadSystem::SpawnInitialRoadEntities(const RoadSetting& setting) {
    // Checked against the largest possible curve counts, so that no draw can eat into the start
    // straight: 3 at the start with at most 5 and 4 curves needs 12 units.
    if (setting.roadUnitCount < setting.striaghtRoadUnitAtStartLine +
                                    setting.horizontalCurveRoadUnitMaxCount +
                                    setting.verticalCurveRoadUnitMaxCount)
        throw GameLogicException(
            "赛道配置文件可能存在问题，总的赛道单元数量 < 开始直线赛道单元数量 + 最大水平弯道赛道单元数量 + "
            "最大竖直弯道赛道单元数量");
    std::shared_ptr<bool> live = alive;
    const RoadEntityNameSet& names = SettingUtility::RoadEntityNameSet();
    // A maximum below 1 switches this kind of curve off without drawing a number.
    const int h = setting.horizontalCurveRoadUnitMaxCount < 1
                      ? 0
                      : Rng().RangeInclusive(setting.horizontalCurveRoadUnitMinCount,
                                             setting.horizontalCurveRoadUnitMaxCount);
    const int v = setting.verticalCurveRoadUnitMaxCount < 1
                      ? 0
                      : Rng().RangeInclusive(setting.verticalCurveRoadUnitMinCount,
                                             setting.verticalCurveRoadUnitMaxCount);
    // Straights fill what the curves leave: 20 units with 4 horizontal and 3 vertical curves give
    // 13.
    const int s = std::max(setting.striaghtRoadUnitAtStartLine, setting.roadUnitCount - h - v);
    std::vector<RoadType> kinds(static_cast<size_t>(s), RoadType::Straight);
    kinds.insert(kinds.end(), static_cast<size_t>(h), RoadType::HorizontalCurve);
    kinds.insert(kinds.end(), static_cast<size_t>(v), RoadType::VerticalCurve);
    // The straights stand first in the list, and shuffling starts behind those reserved for the
    // start line, so the race opens on straight road while the counts of each kind stay the same.
    CommonUtility::ShuffleArray(kinds, setting.striaghtRoadUnitAtStartLine, Rng());

    int counter = 0;
    // Total turn so far. Horizontal and vertical curves add to the same sum.
    float sum = 0;
    for (RoadType kind : kinds) {
        std::string name;
        float angle = 0;
        if (kind == RoadType::Straight) {
            name = RoadNamePicker::RandomStraightRoadName(names, currentRoadStyleIndex);
        } else {
            const float a = kind == RoadType::HorizontalCurve ? setting.allowedMaxHorizontalCurveRoadAngle
                                                              : setting.allowedMaxVerticalCurveRoadAngle;
            // The range shrinks on the side the road already leans to, so the total stays within
            // the limit a. With a = 30 and sum = 20 the next angle may be -30 to 10; with sum =
            // -20, -10 to 30. Where the other kind of curve has already passed this kind's limit,
            // clamping to 0 allows only angles that turn back.
            const float minAngle = sum >= 0 ? -a : std::min(0.0f, -sum - a);
            const float maxAngle = sum <= 0 ? a : std::max(0.0f, a - sum);
            name = kind == RoadType::HorizontalCurve
                       ? RoadNamePicker::RandomHorizontalCurveRoadName(names, currentRoadStyleIndex, minAngle,
                                                                       maxAngle, angle)
                       : RoadNamePicker::RandomVerticalCurveRoadName(names, currentRoadStyleIndex, minAngle,
                                                                     maxAngle, angle);
            sum += angle;
        }
        RoadEntity* road =
            co_await EntityUtility::ShowEntityAsync<RoadEntity>("Road/" + name, EntityGroupName::Road);
        // The removal has already emptied the lists, so nobody else would hide this piece.
        if (!*live) {
            EntityUtility::HideEntity(road);
            co_return;
        }
        // A piece that did not load is left out: its neighbours are joined directly and the
        // numbering has no gap.
        if (!road) continue;
        ResetPose(*road);
        // The first piece has nothing to join and stays at the origin, so the rest of the road is
        // laid out from there.
        if (!allRoadEntities.empty()) RoadUtility::AppendRoadEntities(allRoadEntities.back(), road);
        AddRoad(road, counter++, true);
        RoadPieceTurn::CheckListed(*road->EntranceTransform(), *road->ExitTransform(), name, kind, angle);
    }

    const std::string finishName = RoadNamePicker::RandomFinishLineRoadName(names, currentRoadStyleIndex);
    RoadEntity* finish =
        co_await EntityUtility::ShowEntityAsync<RoadEntity>("Road/" + finishName, EntityGroupName::Road);
    if (!*live) {
        EntityUtility::HideEntity(finish);
        co_return;
    }
    // Goes into the full list only, as its last entry; DeployFinishToAheadOfLocalPlayer takes that
    // entry for the finish.
    if (finish) {
        ResetPose(*finish);
        if (!allRoadEntities.empty()) RoadUtility::AppendRoadEntities(allRoadEntities.back(), finish);
        finish->CachedTransform()->SetName("road " + std::to_string(counter++) + "_finish line");
        allRoadEntities.push_back(finish);
        RoadPieceTurn::CheckListed(*finish->EntranceTransform(), *finish->ExitTransform(), finishName,
                                   RoadType::Straight, 0);
    }

    const std::string behindName = RoadNamePicker::RandomStraightRoadName(names, currentRoadStyleIndex);
    RoadEntity* behind =
        co_await EntityUtility::ShowEntityAsync<RoadEntity>("Road/" + behindName, EntityGroupName::Road);
    if (!*live) {
        EntityUtility::HideEntity(behind);
        co_return;
    }
    // Put in front of the first piece, so race piece i is then entry i + 1 of the full list.
    if (behind) {
        ResetPose(*behind);
        if (!allRoadEntities.empty()) RoadUtility::AttachRoadEntityBefore(allRoadEntities.front(), behind);
        behind->CachedTransform()->SetName("road -1");
        allRoadEntities.insert(allRoadEntities.begin(), behind);
        RoadPieceTurn::CheckListed(*behind->EntranceTransform(), *behind->ExitTransform(), behindName,
                                   RoadType::Straight, 0);
    }
}

// Each pad gets its own random spot on the piece, moved into a side lane. A count of zero or less
// places nothing, and a pad that fails to load is not tried again.
engine::Task<> NormalMatchLoadSystem::PlacePlaneBoosters(RoadEntity* piece, int count) {
    std::shared_ptr<bool> live = alive;
    for (int k = 0; k < count; ++k) {
        BoosterEntity* booster =
            co_await EntityUtility::ShowEntityAsync<BoosterEntity>("PlaneBooster", EntityGroupName::Road);
        if (!*live) {
            EntityUtility::HideEntity(booster);
            co_return;
        }
        if (!booster) continue;
        glm::vec3 position;
        glm::quat rotation;
        piece->GetRandomPositionInRoad(position, rotation, 0);
        booster->CachedTransform()->SetPosition(OffTheMiddle(*piece, position, kPadLaneFromMiddle));
        booster->CachedTransform()->SetRotation(rotation);
        allBoosterEntities.push_back(booster);
    }
}

engine::Task<> NormalMatchLoadSystem::SpawnInitialBoosterEntities(const RoadSetting& setting) {
    std::shared_ptr<bool> live = alive;
    // A copy, because removing the system during a wait clears the member while this loop still
    // indexes the list.
    const std::vector<RoadEntity*> roads = raceRoadsEntities;
    const int count = static_cast<int>(roads.size());
    const int need = Rng().Range(setting.planeBoosterSpawnMinCount, setting.planeBoosterSpawnMaxCount);
    const int span = setting.planeBoosterSpawnEndRoadUnitIndex - setting.planeBoosterSpawnStartRoadUnitIndex;
    // An end before the start leaves the race without pads and without the ramp.
    if (span < 0) co_return;
    // Pads owed per piece. A span of 0 would divide by zero, but the loop below then makes no pass
    // and the value goes unused.
    const double step = span == 0 ? INFINITY : static_cast<double>(need) / span;
    // Spreads the pads evenly by carrying fractions over. For 3 pads on 6 pieces the step is 0.5,
    // so the second and fourth piece get one each and the last gets the one remaining.
    double chance = 0;
    int placed = 0;
    for (int i = setting.planeBoosterSpawnStartRoadUnitIndex;
         i < setting.planeBoosterSpawnEndRoadUnitIndex && i < count; ++i) {
        // Pieces before the road's start add nothing to the carry, so their share falls to the
        // last piece.
        if (i < 0) continue;
        RoadEntity* piece = roads[static_cast<size_t>(i)];
        // The last piece of the span, or of a shorter road, takes whatever is still owed, so
        // rounding in the carry cannot change the total.
        if (i == count - 1 || i == setting.planeBoosterSpawnEndRoadUnitIndex - 1) {
            co_await PlacePlaneBoosters(piece, need - placed);
            break;
        }
        chance += step;
        if (chance >= 1) {
            const int n = static_cast<int>(std::floor(chance));
            chance -= n;
            placed += n;
            co_await PlacePlaneBoosters(piece, n);
        }
        if (!*live) co_return;
    }
    if (!*live) co_return;

    // This index counts race pieces only. One that falls outside the road means a race without a
    // ramp.
    const int r =
        Rng().Range(setting.rampBoosterSpawnStartRoadUnitIndex, setting.rampBoosterSpawnEndRoadUnitIndex);
    if (r < 0 || r >= count) co_return;
    BoosterEntity* ramp =
        co_await EntityUtility::ShowEntityAsync<BoosterEntity>("RampBooster", EntityGroupName::Road);
    if (!*live) {
        EntityUtility::HideEntity(ramp);
        co_return;
    }
    if (!ramp) co_return;
    glm::vec3 position;
    glm::quat rotation;
    roads[static_cast<size_t>(r)]->GetRandomPositionInRoad(position, rotation, 0);
    ramp->CachedTransform()->SetPosition(position);
    ramp->CachedTransform()->SetRotation(rotation);
    // RampBoosterMovement steers by this detector and does nothing without it. Both are added once
    // the ramp stands in its place.
    ramp->AddComponent<RoadDetector>(std::string("ramp booster road detector"));
    ramp->AddComponent<RampBoosterMovement>(ramp->Width());
    allBoosterEntities.push_back(ramp);
}

std::vector<int> NormalMatchLoadSystem::FullFillLevelList(const std::vector<int>& range, int count,
                                                          int playerLevel) {
    std::vector<int> levels;
    // A range must be exactly a lowest and a highest level; otherwise, as with no cars to fill,
    // the list is empty.
    if (count <= 0 || range.size() != 2) return levels;
    std::vector<int> pool;
    for (int level = range[0]; level <= range[1]; ++level)
        if (level != playerLevel) pool.push_back(level);
    // Nothing but the player's own level (the lowest car level has nothing below it).
    if (pool.empty())
        for (int level = range[0]; level <= range[1]; ++level) pool.push_back(level);
    // Still empty only when the range runs backwards.
    if (pool.empty()) return levels;
    // With more levels than cars, the shuffle decides which levels take part.
    CommonUtility::ShuffleArray(pool, 0, Rng());
    // A range with fewer levels than cars deals its levels out again rather than reading past its end.
    for (int i = 0; i < count; ++i) levels.push_back(pool[static_cast<size_t>(i) % pool.size()]);
    // Two levels 3 and 5 dealt to four cars give 3, 3, 5, 5. The spawner reads the list by index,
    // so within a group the levels rise from car to car.
    std::sort(levels.begin(), levels.end());
    return levels;
}

// Cars are set out one by one at growing distances, first the low group, then the high one. They
// get no movement components here, so they wait until EnableAiMovement.
engine::Task<> NormalMatchLoadSystem::SpawnAiAtStartAsync(CarEntity* localPlayerCar,
                                                          const AiSetting& aiSetting) {
    std::shared_ptr<bool> live = alive;
    const AiSetting setting = aiSetting;
    float distance = setting.aiLeadingDistanceAtStart;
    // In the default rounding mode halves go to the even number: a probability of 0.5 gives 2 low
    // cars out of 5, but 4 out of 7.
    const int lowCount = static_cast<int>(
        std::nearbyint(setting.lowAiLevelSpawnProbability * static_cast<float>(setting.aiCount)));
    const GameDataSystem* data = GameDataSystem::Get();
    // Without save data the player counts as level 1.
    const int level = data ? data->MaxUnlockCarLevel() : 1;
    const VehicleTable::Row* row = VehicleTable::Find(level);
    const std::string table = "VehicleTable";
    // The table row is checked in full before the first wait, so bad data throws before any car
    // has been shown.
    if (!row) throw GameLogicException(table + " no id: " + std::to_string(level));
    if (row->LowAiLevelRangeList().size() != 2)
        throw GameLogicException(table + " 中 id" + std::to_string(level) +
                                 " LowAiLevelRange 的数据数量不是2");
    if (row->HighAiLevelRangeList().size() != 2)
        throw GameLogicException(table + " 中 id " + std::to_string(level) +
                                 " HighAiLevelRange 的数据数量不是2");
    if (row->LowAiLevelRangeList()[0] > row->LowAiLevelRangeList()[1])
        throw GameLogicException(table + " 中 id " + std::to_string(level) +
                                 " LowAiLevelRange 第一个数据比第二个数据大");
    if (row->HighAiLevelRangeList()[0] > row->HighAiLevelRangeList()[1])
        throw GameLogicException(table + " 中 id " + std::to_string(level) +
                                 " HighAiLevelRange 第一个数据比第二个数据大");
    const std::vector<int> low = FullFillLevelList(row->LowAiLevelRangeList(), lowCount, level);
    const std::vector<int> high =
        FullFillLevelList(row->HighAiLevelRangeList(), setting.aiCount - lowCount, level);

    for (int i = 0; i < setting.aiCount; ++i) {
        CarEntity* car =
            co_await EntityUtility::ShowEntityAsync<CarEntity>("AiCarLogic", EntityGroupName::CarLogic);
        if (!*live) {
            EntityUtility::HideEntity(car);
            co_return;
        }
        // The distance is not advanced for a missing car, so the next one takes its place on the
        // road; the level meant for it goes unused.
        if (!car) continue;
        car->CachedTransform()->SetName("AI " + std::to_string(i));
        glm::vec3 at = RoadUtility::FindRandomPositionAheadOfCar(localPlayerCar, distance, allRoadEntities);
        // The side lane must be measured on the piece the point lies on, hence the second walk
        // over the same distance.
        if (RoadEntity* piece = PieceAhead(localPlayerCar, distance, allRoadEntities))
            at = OffTheMiddle(*piece, at, kCarLaneFromMiddle);
        car->CachedTransform()->SetPosition(at);
        car->CachedTransform()->SetRotation(glm::quat(1, 0, 0, 0));
        // With 4 low cars, car 5 takes high[1]. After the range checks each list is as long as its
        // group, so the fallback to the player's level is only a guard.
        const int carLevel =
            i < lowCount
                ? (static_cast<size_t>(i) < low.size() ? low[static_cast<size_t>(i)] : level)
                : (static_cast<size_t>(i - lowCount) < high.size() ? high[static_cast<size_t>(i - lowCount)]
                                                                   : level);
        // Each computer car drives its own pace against the player's car; weaving changes only it.
        const float difficultySpeed = SettingUtility::AiCarSetting().ForwardSpeed();
        CarSetting& pace = car->UseRaceCarSetting();
        if (localPlayerCar) {
            pace.OverrideForwardSpeed(CarPace::AiForwardSpeed(setting, difficultySpeed, *localPlayerCar,
                                                              carLevel, level, i >= lowCount));
            // Handed the setting with its new speed already in it, so the speed override has to
            // come first.
            pace.forwardAcceleration = CarPace::AiForwardAcceleration(pace, *localPlayerCar);
        }
        car->AddComponent<CarMovementProperty>();
        car->AddComponent<RoadDetector>("AI " + std::to_string(i) + " road detector");
        car->AddComponent<CarWheelControl>();
        car->AddComponent<CarModelLoader>(car->ModelRoot(), carLevel);
        distance += setting.eachAiDistanceAtStartPoint;
        allAiList.push_back(car);
    }
}

// Reaches only the cars already in the list, so spawning must have finished. With a lead of 10 and
// a match spacing of 5, the cars' start boosts are given 15, 20, 25 and so on.
void NormalMatchLoadSystem::EnableAiMovement(const AiSetting& aiSetting) {
    float d = aiSetting.aiLeadingDistanceAtStart + aiSetting.eachAiDistanceInMatch;
    for (CarEntity* car : allAiList) {
        car->AddComponent<CarLogicMove>();
        car->AddComponent<CarViewMove>();
        car->AddComponent<CarAiControl>(aiSetting);
        car->AddComponent<CarFinishLineDetector>();
        car->AddComponent<CarAiStartBoosting>(d);
        d += aiSetting.eachAiDistanceInMatch;
    }
}

// Keeps the road up to a set number of pieces past the player, removes what lies between there and
// the finish, and joins the finish on. In a list of 12 with the player at entry 3 and 2 pieces to
// keep, entries 6 to 10 go and entry 11 joins entry 5.
void NormalMatchLoadSystem::DeployFinishToAheadOfLocalPlayer() {
    CarEntity* player = CommonUtility::CurrentRaceLocalPlayerCar();
    if (!player) throw GameLogicException("local player is null");
    const auto* detector = player->GetComponent<RoadDetector>(EntityComponentID::RoadDetector);
    if (!detector) return;
    RoadEntity* playerRoad = detector->CurrentRoadEntity();
    if (!playerRoad) throw GameLogicException("local player can not detect road");
    auto at = std::find(allRoadEntities.begin(), allRoadEntities.end(), playerRoad);
    if (at == allRoadEntities.end())
        throw GameLogicException("can not find local player road in road list: " + Name(playerRoad));
    if (allRoadEntities.empty()) return;
    RoadEntity* last = allRoadEntities.back();
    const int ahead =
        SettingUtility::GameSetting().firstRaceDeleteAheadOfPlayerRoadCountWhenPlayerIsSpecificPlace;
    size_t reached = static_cast<size_t>(at - allRoadEntities.begin());
    for (int k = 0; k < ahead; ++k) {
        ++reached;
        // The finish is already this near: the road and its version stay as they are.
        if (reached >= allRoadEntities.size() || allRoadEntities[reached] == last) return;
    }
    RoadEntity* reachedRoad = allRoadEntities[reached];
    // A separate copy, since the loop below erases from the list these pointers come from.
    std::vector<RoadEntity*> removed(allRoadEntities.begin() + static_cast<long>(reached) + 1,
                                     allRoadEntities.end() - 1);
    if (removed.empty()) return;
    for (RoadEntity* road : removed) {
        allRoadEntities.erase(std::find(allRoadEntities.begin(), allRoadEntities.end(), road));
        raceRoadsEntities.erase(std::remove(raceRoadsEntities.begin(), raceRoadsEntities.end(), road),
                                raceRoadsEntities.end());
        EntityUtility::HideEntity(road);
    }
    // Runs backwards so that erasing an entry does not shift those still to be visited. It must
    // come before the finish moves, as boosters standing on the finish piece would be left behind
    // at its old place.
    for (size_t i = allBoosterEntities.size(); i-- > 0;) {
        BoosterEntity* booster = allBoosterEntities[i];
        // The ramp has carried a detector since loading, while pads get theirs here to find out
        // which piece they stand on.
        auto* boosterDetector = booster->GetComponent<RoadDetector>(EntityComponentID::RoadDetector);
        if (!boosterDetector)
            boosterDetector =
                booster->AddComponent<RoadDetector>("test is need to delete: " + Name(booster)).get();
        else
            boosterDetector->DetectRoad();
        if (!boosterDetector->CurrentRoadEntity() || boosterDetector->CurrentRoadEntity() == last) {
            EntityUtility::HideEntity(booster);
            allBoosterEntities.erase(allBoosterEntities.begin() + static_cast<long>(i));
        }
    }
    RoadUtility::AppendRoadEntities(reachedRoad, last);
    // Only after the finish has moved, so that cars which stood on its old place are found too.
    MoveStrandedCarsOnto(reachedRoad);
    // Raised last, once the lists and positions are final.
    ++roadVersion;
}

void NormalMatchLoadSystem::MoveStrandedCarsOnto(RoadEntity* piece) {
    // Computer cars on a hidden piece would hang in the air with no road under them: they go on
    // to the last race piece, in their order, so they stay ahead of the player.
    std::vector<CarEntity*> stranded;
    for (CarEntity* car : allAiList) {
        auto* detector = car->GetComponent<RoadDetector>(EntityComponentID::RoadDetector);
        if (!detector) continue;
        // The piece found earlier may since have been hidden or moved, so each car looks again.
        detector->DetectRoad();
        RoadEntity* road = detector->CurrentRoadEntity();
        if (!road || std::find(allRoadEntities.begin(), allRoadEntities.end(), road) == allRoadEntities.end())
            stranded.push_back(car);
    }
    // Zero when no car is stranded, but then the loop that divides by it does not run.
    const float count = static_cast<float>(stranded.size());
    for (size_t k = 0; k < stranded.size(); ++k) {
        CarEntity* car = stranded[k];
        auto* detector = car->GetComponent<RoadDetector>(EntityComponentID::RoadDetector);
        // Spreads the cars evenly between 0.2 and 0.9 of the piece, clear of both ends: one car
        // stands at 0.55, two at 0.375 and 0.725.
        const float t = 0.2f + 0.7f * (static_cast<float>(k) + 0.5f) / count;
        const glm::vec3 position = piece->GetRoadRandomPositionAlongRoadPercent(t, 1);
        glm::vec3 center, forward, up, right;
        piece->CalculateRoadInfosAtPoint(position, center, forward, up, right);
        car->CachedTransform()->SetPosition(position);
        car->CachedTransform()->SetRotation(RaceMath::LookRotation(forward, up));
        // The detector has a transform of its own; left at the old place, it would look for road
        // there in the call below.
        if (detector->DetectorTransform()) {
            detector->DetectorTransform()->SetPosition(position);
            detector->DetectorTransform()->SetRotation(car->CachedTransform()->Rotation());
        }
        detector->DetectRoad();
    }
}

}  // namespace game
