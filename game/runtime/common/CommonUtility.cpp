#include "game/runtime/common/CommonUtility.h"

#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/garage/screen/ProcedureMerge.h"
#include "game/race/car/CarDriftingFlag.h"
#include "game/race/car/CarEntity.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/match/LocalPlayerCarLoadSystem.h"
#include "game/race/match/NormalMatchLoadSystem.h"
#include "game/race/road/RoadDetector.h"
#include "game/race_flow/camera/RaceCameraLoadSystem.h"
#include "game/race_flow/car_presentation/CarModelEntity.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

std::function<int64_t()>& UtcClock() {
    static std::function<int64_t()> clock;
    return clock;
}

bool Differs(float a, float b) { return std::abs(a - b) > 0.5f; }

}  // namespace

bool CommonUtility::RandomBoolean() { return engine::Engine::Current().GetRandom().Value() > 0.5f; }

bool CommonUtility::IsWidthLayout() {
    return engine::UIScreen::Width() / engine::UIScreen::Height() > 0.5625f;
}

bool CommonUtility::ScreenHaveNotch() {
    const glm::vec4 safe = engine::UIScreen::SafeArea();
    return Differs(safe.z, engine::UIScreen::Width()) || Differs(safe.w, engine::UIScreen::Height());
}

engine::Random& CommonUtility::GameRandom() { return engine::Engine::Current().GetRandom(); }

int CommonUtility::RandomIndex(engine::Random& random, int min, int maxExclusive) {
    return random.Range(min, maxExclusive);
}

CarEntity* CommonUtility::CurrentRaceLocalPlayerCar() {
    const LocalPlayerCarLoadSystem* system = LocalPlayerCarLoadSystem::Get();
    return system ? system->LocalPlayerCar() : nullptr;
}
// The race camera's loader belongs to the race flow; until it registers there is no camera.
RaceCameraEntity* CommonUtility::CurrentRaceCamera() {
    const RaceCameraLoadSystem* system = RaceCameraLoadSystem::Get();
    return system ? system->CameraEntity() : nullptr;
}
const std::vector<RoadEntity*>* CommonUtility::GetCurrentMatchAllRoads() {
    const NormalMatchLoadSystem* system = NormalMatchLoadSystem::Get();
    return system ? &system->AllRoadEntities() : nullptr;
}
const std::vector<RoadEntity*>* CommonUtility::GetCurrentMatchRaceRoads() {
    const NormalMatchLoadSystem* system = NormalMatchLoadSystem::Get();
    return system ? &system->RaceRoadsEntities() : nullptr;
}
const std::vector<CarEntity*>* CommonUtility::GetCurrentMatchAis() {
    const NormalMatchLoadSystem* system = NormalMatchLoadSystem::Get();
    return system ? &system->AllAiList() : nullptr;
}

bool CommonUtility::IsCarTowardsRoadEdgeOutside(const CarEntity* car) {
    if (!car || !SettingUtility::HasGameSetting()) return false;
    const auto* detector = car->GetComponent<RoadDetector>(EntityComponentID::RoadDetector);
    const auto* movement = car->GetComponent<CarMovementProperty>(EntityComponentID::CarMovementProperty);
    const CarModelEntity* model = car->LoadedModel();
    if (!detector || !movement || !model) return false;
    const float x = detector->LocalPositionInRoadSection().x;
    const float target = movement->sideTargetSpeed;
    const bool outward = (x > 0 && target > 0) || (x < 0 && target < 0);
    return outward &&
           std::abs(x) + model->CarWidth() / 2 >= SettingUtility::GameSetting().roadWidth / 2 - 0.1f;
}

void CommonUtility::SetCarDriftingFlag(EntityLogic* entity, bool isSet) {
    CarDriftingFlag::Set(entity, isSet);
}

void CommonUtility::ResetZ(engine::RectTransform& rect) {
    engine::Node& node = rect.GetNode();
    glm::vec3 p = node.LocalPosition();
    p.z = 0;
    node.SetLocalPosition(p);
}

std::string CommonUtility::GetPlaceSuffix(int place) {
    switch (place) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

bool CommonUtility::IsCurrentRaceEvaluation() {
    return UIUtility::IsFormOpenedOrOpening(FormType::MatchEvaluationForm);
}

bool CommonUtility::IsAtMergeScene() {
    return engine::Engine::Exists() && engine::Engine::Current().Procedures().IsCurrent<ProcedureMerge>();
}

bool CommonUtility::ThereIsEmptyCarSlot() {
    const GameDataSystem* data = GameDataSystem::Get();
    int slotIndex = -1;
    return data && data->TryFindEmptyCarSlot(slotIndex);
}

int64_t CommonUtility::NowUtcTimeStamp() {
    if (const auto& clock = UtcClock()) return clock();
    return static_cast<int64_t>(NumberUtility::ConvertToUnixTimestamp(std::chrono::system_clock::now()));
}

void CommonUtility::SetUtcClock(std::function<int64_t()> clock) { UtcClock() = std::move(clock); }

int CommonUtility::StartRoutine(engine::Task<> routine) {
    if (!routine.Valid()) return 0;
    return engine::Engine::Current().Routines().Start(std::move(routine));
}

void CommonUtility::StopRoutine(int routineId) {
    if (routineId == 0 || !engine::Engine::Exists()) return;
    engine::Engine::Current().Routines().Stop(routineId);
}

engine::Task<> CommonUtility::WaitForAnimation(engine::TweenHandle animation) { co_await animation; }

}  // namespace game
