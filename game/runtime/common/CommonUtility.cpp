#include "game/runtime/common/CommonUtility.h"

#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/ui/UIScreen.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/garage/screen/ProcedureMerge.h"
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

int CommonUtility::RandomIndex(int min, int maxExclusive) {
    return engine::Engine::Current().GetRandom().Range(min, maxExclusive);
}

// The race systems fill these in once they exist; until then there is never a race.
CarEntity* CommonUtility::CurrentRaceLocalPlayerCar() { return nullptr; }
RaceCameraEntity* CommonUtility::CurrentRaceCamera() { return nullptr; }
const std::vector<RoadEntity*>* CommonUtility::GetCurrentMatchAllRoads() { return nullptr; }
const std::vector<RoadEntity*>* CommonUtility::GetCurrentMatchRaceRoads() { return nullptr; }
const std::vector<CarEntity*>* CommonUtility::GetCurrentMatchAis() { return nullptr; }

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
