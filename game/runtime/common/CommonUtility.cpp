/*
 * Shared helpers that mostly put a question to the engine or to a registered system. The race
 * queries fetch a system through a narrow answer interface and give null or false when it is not
 * registered. The only state kept here is the replaceable clock, which NowUtcTimeStamp consults
 * before the system clock.
 */
#include "game/runtime/common/CommonUtility.h"

#include <chrono>
#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/fsm/ProcedureBase.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/runtime/common/CurrentRace.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"

namespace game {
namespace {

// Built on first use, so it is ready whenever the first caller comes. An empty function means no
// override.
std::function<int64_t()>& UtcClock() {
    static std::function<int64_t()> clock;
    return clock;
}

// Half a unit of tolerance absorbs rounding: 1080 and 1079.8 count as equal, 1080 and 1000 do not.
bool Differs(float a, float b) { return std::abs(a - b) > 0.5f; }

}  // namespace

bool CommonUtility::RandomBoolean() { return engine::Engine::Current().GetRandom().Value() > 0.5f; }

bool CommonUtility::IsWidthLayout() {
    // 9 / 16 is 0.5625 and the comparison is strict: 1080 x 1920 is not wide, 1536 x 2048 (0.75)
    // is.
    return engine::UIScreen::Width() / engine::UIScreen::Height() > 0.5625f;
}

bool CommonUtility::ScreenHaveNotch() {
    // Only the size, z and w, is compared; a safe area that is shifted but as large as the screen
    // does not count.
    const glm::vec4 safe = engine::UIScreen::SafeArea();
    return Differs(safe.z, engine::UIScreen::Width()) || Differs(safe.w, engine::UIScreen::Height());
}

engine::Random& CommonUtility::GameRandom() { return engine::Engine::Current().GetRandom(); }

int CommonUtility::RandomIndex(engine::Random& random, int min, int maxExclusive) {
    // ShuffleArray passes its current index as min, so placed elements are not drawn again: at
    // index 3 of 5 the draw is 3 or 4, and 3 leaves the element where it is.
    return random.Range(min, maxExclusive);
}

// The race's load systems answer while they are registered; outside a race there are none.
CarEntity* CommonUtility::CurrentRaceLocalPlayerCar() {
    const auto* system = SystemEntry::Get<RacePlayerCarAnswer>(SystemID::LocalPlayerCarLoadSystem);
    return system ? system->LocalPlayerCar() : nullptr;
}
RaceCameraEntity* CommonUtility::CurrentRaceCamera() {
    const auto* system = SystemEntry::Get<RaceCameraAnswer>(SystemID::RaceCameraLoadSystem);
    return system ? system->CameraEntity() : nullptr;
}
const std::vector<RoadEntity*>* CommonUtility::GetCurrentMatchAllRoads() {
    const auto* system = SystemEntry::Get<RaceMatchAnswers>(SystemID::NormalMatchLoadSystem);
    // Points at the list the system returned by reference, not at a copy, so it must not be kept
    // beyond the system's life.
    return system ? &system->AllRoadEntities() : nullptr;
}
const std::vector<RoadEntity*>* CommonUtility::GetCurrentMatchRaceRoads() {
    const auto* system = SystemEntry::Get<RaceMatchAnswers>(SystemID::NormalMatchLoadSystem);
    return system ? &system->RaceRoadsEntities() : nullptr;
}
const std::vector<CarEntity*>* CommonUtility::GetCurrentMatchAis() {
    const auto* system = SystemEntry::Get<RaceMatchAnswers>(SystemID::NormalMatchLoadSystem);
    return system ? &system->AllAiList() : nullptr;
}

void CommonUtility::ResetZ(engine::RectTransform& rect) {
    engine::Node& node = rect.GetNode();
    // Starts from the current position so that x and y survive the write.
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
    const auto* ui = SystemEntry::Get<RaceResultsAnswer>(SystemID::UISystem);
    return ui && ui->IsRaceResultsOpenedOrOpening();
}

// By name: the garage procedure sits above everything that asks.
bool CommonUtility::IsAtMergeScene() {
    if (!engine::Engine::Exists()) return false;
    // Null while no procedure is running, which counts as not being in the garage.
    const engine::ProcedureBase* current = engine::Engine::Current().Procedures().Current();
    return current && std::string_view(current->Name()) == "ProcedureMerge";
}

bool CommonUtility::ThereIsEmptyCarSlot() {
    const GameDataSystem* data = GameDataSystem::Get();
    // Required by the call as an output; only whether a slot was found matters here.
    int slotIndex = -1;
    return data && data->TryFindEmptyCarSlot(slotIndex);
}

int64_t CommonUtility::NowUtcTimeStamp() {
    // An empty function tests false, which is how setting one brings the system clock back.
    if (const auto& clock = UtcClock()) return clock();
    return static_cast<int64_t>(NumberUtility::ConvertToUnixTimestamp(std::chrono::system_clock::now()));
}

void CommonUtility::SetUtcClock(std::function<int64_t()> clock) { UtcClock() = std::move(clock); }

int CommonUtility::StartRoutine(engine::Task<> routine) {
    // StopRoutine ignores 0, so a caller can store this result and pass it on without checking.
    if (!routine.Valid()) return 0;
    return engine::Engine::Current().Routines().Start(std::move(routine));
}

void CommonUtility::StopRoutine(int routineId) {
    // The engine check lets late cleanup code call this after the engine is gone.
    if (routineId == 0 || !engine::Engine::Exists()) return;
    engine::Engine::Current().Routines().Stop(routineId);
}

// The handle is taken by value, so the coroutine frame keeps it while suspended.
engine::Task<> CommonUtility::WaitForAnimation(engine::TweenHandle animation) { co_await animation; }

}  // namespace game
