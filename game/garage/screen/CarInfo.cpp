/*
 * Keeps the model, the texts and the bars in step with one number, currentCarLevel. Opening, the
 * arrows and a newly unlocked level all end in RefreshCarDirectly(int), which sets texts and bars
 * at once and starts a load for the model. One load and one delayed selection can be pending, each
 * held as a routine id with 0 for none, and OnClose stops both. The turning is applied to the
 * mount node and not to the model, so it carries on when the car changes.
 */
#include "game/garage/screen/CarInfo.h"

#include <algorithm>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/RoutineHost.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/cars/CarModelEntity.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/tables/VehicleNameTable.h"
#include "game/data/tables/VehicleTable.h"
#include "game/runtime/assets/EntityGroupName.h"
#include "game/runtime/assets/EntityUtility.h"
#include "game/runtime/assets/GameLayer.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/GarageEvents.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/RequireComponent.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

const char* const kOwner = "CarInfo";  // names this part in a missing-node error

// Searches depth first, testing a node before its children, so the first match in tree order wins
// when names repeat.
engine::Node* FindNamed(engine::Node& node, const std::string& name) {
    if (node.Name() == name) return &node;
    for (const auto& child : node.Children())
        if (engine::Node* found = FindNamed(*child, name)) return found;
    return nullptr;
}

}  // namespace

CarInfo::~CarInfo() {
    // OnClose reaches for engine services, so it is skipped when the engine has already gone.
    if (engine::Engine::Exists()) OnClose();
}

// Searches the scene anew on each call and keeps no pointer, so a mount that is replaced or
// missing cannot leave a stale one. Callers must handle null.
engine::Node* CarInfo::ShowCarMountPoint() const {
    auto* scenes = engine::Engine::Exists() ? engine::Engine::Current().Get<engine::SceneManager>() : nullptr;
    return scenes ? FindNamed(scenes->WorldRoot(), "CarShowMount") : nullptr;
}

void CarInfo::OnInit() {
    engine::Node& root = GetNode();
    rotateTouchArea = root.Find("RotateTouchArea");
    accelerationBarImage = &RequireComponent<engine::UIImage>(root, "Bars/Acceleration/Fill", kOwner);
    speedBarImage = &RequireComponent<engine::UIImage>(root, "Bars/Speed/Fill", kOwner);
    currentSelectedCarLevelText = &RequireComponent<engine::Text>(root, "LevelText", kOwner);
    if (engine::Node* name = root.Find("NameText")) carNameText = name->Get<engine::Text>();
    changeCarLeftArrowButton = &RequireComponent<engine::Button>(root, "LeftArrow", kOwner);
    changeCarRightArrowButton = &RequireComponent<engine::Button>(root, "RightArrow", kOwner);
    if (rotateTouchArea)
        UIUtility::AddEventListener(rotateTouchArea, engine::UIEventKind::Drag,
                                    [this](engine::PointerEventData& e) { OnDragCarModel(e); });
    changeCarLeftArrowButton->AddClickListener([this] { OnClickChangeCarArrow(-1); });
    changeCarRightArrowButton->AddClickListener([this] { OnClickChangeCarArrow(1); });
}

void CarInfo::OnOpen() {
    // A second OnOpen without a close in between keeps the existing subscription.
    if (!subscription.Active())
        subscription =
            engine::Engine::Current().Events().Listen(this, &CarInfo::OnMaxUnlockVehicleLevelIncreased);
    RefreshCarDirectly();
}

void CarInfo::OnClose() {
    subscription.Reset();
    if (delayRoutine) CommonUtility::StopRoutine(delayRoutine);
    delayRoutine = 0;
    // Level 0 makes the next OnOpen differ from the shown level. Otherwise RefreshCarDirectly
    // would return early and the released model would not be loaded again.
    currentCarLevel = 0;
    ReleaseCarModel();
}

void CarInfo::OnUpdate(float elapseSeconds, float) {
    // Moves the speed a share of the way to idle each frame. After a drag to 120, a 0.02 second
    // frame has a share of 10 * 0.02 = 0.2, giving 120 + (-10 - 120) * 0.2 = 94. The cap at 1
    // keeps a long frame from overshooting the idle speed.
    currentDragSpeed += (minRotateSpeed - currentDragSpeed) * std::min(1.0f, dragSpeedDamp * elapseSeconds);
    if (engine::Node* mount = ShowCarMountPoint()) {
        const glm::quat turn =
            glm::angleAxis(glm::radians(-currentDragSpeed * elapseSeconds), glm::vec3(0, 1, 0));
        mount->SetLocalRotation(mount->LocalRotation() * turn);
    }
}

// Each drag event replaces the speed instead of adding to it, so the latest movement alone sets
// the spin.
void CarInfo::OnDragCarModel(engine::PointerEventData& e) { currentDragSpeed = e.delta.x * dragSpeed; }

void CarInfo::OnClickChangeCarArrow(int levelDelta) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    const int top = std::min(static_cast<int>(VehicleTable::valueList.size()), data->MaxUnlockCarLevel());
    // With 8 levels unlocked and level 8 selected, the right arrow gives 9, clamped back to 8, and
    // the refresh then finds nothing to do. The inner max keeps the upper bound from falling below
    // 1, since std::clamp needs ordered bounds.
    const int level = std::clamp(data->CurrentSelectedCarLeve() + levelDelta, 1, std::max(1, top));
    data->SetCurrentSelectedCarLeve(level);
    RefreshCarDirectly(level);
}

void CarInfo::RefreshCarDirectly() {
    if (GameDataSystem* data = GameDataSystem::Get()) RefreshCarDirectly(data->CurrentSelectedCarLeve());
}

void CarInfo::RefreshCarDirectly(int newLevel) {
    if (newLevel == currentCarLevel) return;
    currentCarLevel = newLevel;
    currentSelectedCarLevelText->SetText("Lv." + std::to_string(newLevel));
    if (carNameText) carNameText->SetText(VehicleNameTable::NameOf(newLevel));
    if (!VehicleTable::Find(newLevel))
        throw GameLogicException("VehicleTable 没有id： " + std::to_string(newLevel));
    float acceleration = 0, speed = 0;
    GameDataUtility::CalculateCarAccelerationAndSpeedPercent(newLevel, acceleration, speed);
    for (auto [bar, to] : {std::pair{accelerationBarImage, acceleration}, std::pair{speedBarImage, speed}}) {
        // A fill still running from the previous car would go on writing to the bar, so it is
        // ended before the bar restarts from 0.
        if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&bar->GetNode());
        bar->SetFillAmount(0);
        engine::UITween::FillAmount(*bar, to, 0.5f).SetIgnoreTimeScale();
    }
    ReleaseCarModel();
    // The coroutine takes what it needs as parameters, not captures. Parameters are copied into
    // its frame, while captures would be gone with this local lambda once the function returns.
    auto show = [](CarInfo* self, std::string path, int level) -> engine::Task<> {
        CarModelEntity* car =
            co_await EntityUtility::ShowEntityAsync<CarModelEntity>(path, EntityGroupName::UICar);
        // The load is over, so the id is cleared; ReleaseCarModel must not try to stop it later.
        self->carModelLoading = 0;
        engine::Node* mount = self->ShowCarMountPoint();
        if (!car) co_return;
        // Another level may have been chosen during the wait, or the stage may be gone. The car is
        // then hidden and never becomes loadedCarModel.
        if (self->currentCarLevel != level || !mount) {
            EntityUtility::HideEntity(car);
            co_return;
        }
        self->loadedCarModel = car;
        engine::Node& model = *car->CachedTransform();
        model.SetParent(mount);
        // The local transform is reset after the parent is set, so the car sits exactly on the
        // mount and turns with it. It starts at scale 0 and grows to its own UI scale.
        model.SetLocalPosition(glm::vec3(0.0f));
        model.SetLocalRotation(glm::quat(1, 0, 0, 0));
        model.SetLocalScale(glm::vec3(0.0f));
        model.SetLayerRecursively(GameLayer::UI);
        engine::NodeTween::Scale(model, car->ScaleInUI(), 0.5f)
            .SetEase(engine::EasingFunction::Ease::EaseOutBack);
    };
    carModelLoading =
        CommonUtility::StartRoutine(show(this, "Car/" + VehicleTable::Find(newLevel)->Model(), newLevel));
}

void CarInfo::ReleaseCarModel() {
    // A pending load is given up: its wait hides what arrives.
    if (carModelLoading) CommonUtility::StopRoutine(carModelLoading);
    carModelLoading = 0;
    if (!loadedCarModel) return;
    // The growing tween is ended before the model is hidden, so it cannot go on scaling a car that
    // is no longer shown here.
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(loadedCarModel->CachedTransform());
    EntityUtility::HideEntity(loadedCarModel);
    loadedCarModel = nullptr;
}

// Waits in stages: up to 600 frames for the unlock window to open, about 10 seconds at 60 frames
// per second, then until it closes, then until the level-up window is closed too. Only after that
// is the level selected in the save and shown.
void CarInfo::OnMaxUnlockVehicleLevelIncreased(const OnMaxUnlockVehicleLevelIncreasedEventArgs& args) {
    auto delayRefresh = [](CarInfo* self, int level) -> engine::Task<> {
        // The new car becomes the selected one once the windows announcing it are closed.
        // The window waits in the form queue first; one that never opens holds nothing up long.
        for (int frames = 0; !UIUtility::IsFormOpened(FormType::CarUnlockedForm) && frames < 600; ++frames)
            co_await engine::NextFrame();
        while (UIUtility::IsFormOpenedOrOpening(FormType::CarUnlockedForm)) co_await engine::NextFrame();
        // Leaves one frame for the level-up window to begin opening after the unlock window
        // closes; without it the next test could pass too early.
        co_await engine::NextFrame();
        while (UIUtility::IsFormOpenedOrOpening(FormType::LevelUpForm)) co_await engine::NextFrame();
        // Cleared before the refresh, because the routine is about to end and its id must not be
        // stopped later.
        self->delayRoutine = 0;
        if (GameDataSystem* data = GameDataSystem::Get()) data->SetCurrentSelectedCarLeve(level);
        self->RefreshCarDirectly(level);
    };
    // A further unlock during the wait replaces the earlier one, so only the newest level gets
    // selected.
    if (delayRoutine) CommonUtility::StopRoutine(delayRoutine);
    delayRoutine = CommonUtility::StartRoutine(delayRefresh(this, args.newMaxLevel));
}

}  // namespace game
