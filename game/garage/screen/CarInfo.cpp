#include "game/garage/screen/CarInfo.h"

#include <algorithm>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/RoutineHost.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabInstantiator.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTween.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/slots/CarIcons.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/GarageEvents.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

template <class T>
T& RequireIn(engine::Node& root, const std::string& path) {
    engine::Node* node = root.Find(path);
    T* component = node ? node->Get<T>() : nullptr;
    if (!component) throw GameLogicException("CarInfo: no " + path);
    return *component;
}

engine::Node* FindNamed(engine::Node& node, const std::string& name) {
    if (node.Name() == name) return &node;
    for (const auto& child : node.Children())
        if (engine::Node* found = FindNamed(*child, name)) return found;
    return nullptr;
}

nlohmann::json Part(const char* shape, glm::vec3 size, glm::vec3 position, glm::vec4 color) {
    nlohmann::json p = {{"shape", shape},
                        {"size", {size.x, size.y, size.z}},
                        {"position", {position.x, position.y, position.z}},
                        {"color", {color.r, color.g, color.b, color.a}}};
    return p;
}

// Stands in for the car model entities until they are in the build: a body, a cabin, wheels
// and, from level 10, a spoiler, in the level's paint; bigger levels are longer and lower.
nlohmann::json StandInCarPrefab(int level) {
    const glm::vec4 paint = CarIcons::Tint(level);
    const float t = static_cast<float>(std::clamp(level, 1, 40) - 1) / 39.0f;
    const float length = 3.6f + 0.8f * t;
    const float height = 0.62f - 0.12f * t;
    const glm::vec4 glass(0.15f, 0.22f, 0.32f, 1);
    const glm::vec4 tyre(0.08f, 0.08f, 0.09f, 1);
    nlohmann::json parts = nlohmann::json::array();
    parts.push_back({{"shape", "RoundedBox"},
                     {"size", {1.8, height, length}},
                     {"position", {0, 0.35 + height * 0.5, 0}},
                     {"radius", 0.18},
                     {"color", {paint.r, paint.g, paint.b, 1}}});
    parts.push_back({{"shape", "RoundedBox"},
                     {"size", {1.5, 0.5, length * 0.45}},
                     {"position", {0, 0.35 + height + 0.22, -0.15 * length * 0.2}},
                     {"radius", 0.15},
                     {"color", {glass.r, glass.g, glass.b, 1}}});
    for (float x : {-0.85f, 0.85f})
        for (float z : {-length * 0.32f, length * 0.32f})
            parts.push_back({{"shape", "Cylinder"},
                             {"radius", 0.36},
                             {"width", 0.3},
                             {"axis", "x"},
                             {"position", {x, 0.36, z}},
                             {"color", {tyre.r, tyre.g, tyre.b, 1}}});
    if (level >= 10) {
        parts.push_back(Part("Box", {1.7f, 0.08f, 0.35f}, {0, 0.35f + height + 0.35f, -length * 0.47f},
                             glm::vec4(0.1f, 0.1f, 0.1f, 1)));
        for (float x : {-0.6f, 0.6f})
            parts.push_back(Part("Box", {0.08f, 0.3f, 0.1f}, {x, 0.35f + height + 0.15f, -length * 0.45f},
                                 glm::vec4(0.1f, 0.1f, 0.1f, 1)));
    }
    if (level >= 20)
        parts.push_back(Part("Box", {0.35f, 0.02f, length * 0.98f}, {0, 0.35f + height + 0.01f, 0},
                             glm::vec4(1, 1, 1, 1)));
    return {{"name", "Car Lv" + std::to_string(level)},
            {"children",
             {{{"name", "Body"},
               {"components",
                {{{"type", "MeshRenderer"},
                  {"mesh", {{"parts", parts}}},
                  {"material", {{"lit", true}, {"vertexColor", true}, {"specular", 0.6}, {"shininess", 32}}}}}}}}}};
}

}  // namespace

CarInfo::~CarInfo() {
    if (engine::Engine::Exists()) OnClose();
}

engine::Node* CarInfo::ShowCarMountPoint() const {
    auto* scenes = engine::Engine::Exists() ? engine::Engine::Current().Get<engine::SceneManager>() : nullptr;
    return scenes ? FindNamed(scenes->WorldRoot(), "CarShowMount") : nullptr;
}

void CarInfo::OnInit() {
    engine::Node& root = GetNode();
    rotateTouchArea = root.Find("RotateTouchArea");
    accelerationBarImage = &RequireIn<engine::UiImage>(root, "Bars/Acceleration/Fill");
    speedBarImage = &RequireIn<engine::UiImage>(root, "Bars/Speed/Fill");
    currentSelectedCarLevelText = &RequireIn<engine::Text>(root, "LevelText");
    changeCarLeftArrowButton = &RequireIn<engine::Button>(root, "LeftArrow");
    changeCarRightArrowButton = &RequireIn<engine::Button>(root, "RightArrow");
    if (rotateTouchArea)
        UIUtility::AddEventListener(rotateTouchArea, engine::UiEventKind::Drag,
                                    [this](engine::PointerEventData& e) { OnDragCarModel(e); });
    changeCarLeftArrowButton->AddClickListener([this] { OnClickChangeCarArrow(-1); });
    changeCarRightArrowButton->AddClickListener([this] { OnClickChangeCarArrow(1); });
}

void CarInfo::OnOpen() {
    if (!subscribed) {
        engine::Engine::Current().Events().Subscribe(GameEventID::OnMaxUnlockVehicleLevelIncreased, this,
                                                     &CarInfo::OnMaxUnlockVehicleLevelIncreased);
        subscribed = true;
    }
    RefreshCarDirectly();
}

void CarInfo::OnClose() {
    if (subscribed) {
        engine::Engine::Current().Events().Unsubscribe(GameEventID::OnMaxUnlockVehicleLevelIncreased, this,
                                                       &CarInfo::OnMaxUnlockVehicleLevelIncreased);
        subscribed = false;
    }
    if (delayRoutine) CommonUtility::StopRoutine(delayRoutine);
    delayRoutine = 0;
    currentCarLevel = 0;
    ReleaseCarModel();
}

void CarInfo::OnUpdate(float elapseSeconds, float) {
    currentDragSpeed += (minRotateSpeed - currentDragSpeed) * std::min(1.0f, dragSpeedDamp * elapseSeconds);
    if (engine::Node* mount = ShowCarMountPoint()) {
        const glm::quat turn = glm::angleAxis(glm::radians(-currentDragSpeed * elapseSeconds), glm::vec3(0, 1, 0));
        mount->SetLocalRotation(mount->LocalRotation() * turn);
    }
}

void CarInfo::OnDragCarModel(engine::PointerEventData& e) { currentDragSpeed = e.delta.x * dragSpeed; }

void CarInfo::OnClickChangeCarArrow(int levelDelta) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    const int top = std::min(static_cast<int>(VehicleTable::valueList.size()), data->MaxUnlockCarLevel());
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
    if (!VehicleTable::Find(newLevel)) throw GameLogicException("VehicleTable 没有id： " + std::to_string(newLevel));
    float acceleration = 0, speed = 0;
    GameDataUtility::CalculateCarAccelerationAndSpeedPercent(newLevel, acceleration, speed);
    for (auto [bar, to] : {std::pair{accelerationBarImage, acceleration}, std::pair{speedBarImage, speed}}) {
        if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&bar->GetNode());
        bar->SetFillAmount(0);
        engine::UiTween::FillAmount(*bar, to, 0.5f).SetIgnoreTimeScale();
    }
    ReleaseCarModel();
    engine::Node* mount = ShowCarMountPoint();
    if (!mount) return;
    engine::Node& model = engine::PrefabInstantiator::Instantiate(StandInCarPrefab(newLevel), "Car/StandIn", *mount);
    loadedCarModel = &model;
    model.SetLocalPosition(glm::vec3(0.0f));
    model.SetLocalRotation(glm::quat(1, 0, 0, 0));
    model.SetLocalScale(glm::vec3(0.0f));
    engine::NodeTween::Scale(model, 1.0f, 0.5f).SetEase(engine::EasingFunction::Ease::EaseOutBack);
}

void CarInfo::ReleaseCarModel() {
    if (!loadedCarModel) return;
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(loadedCarModel);
    if (engine::Node* parent = loadedCarModel->Parent()) parent->DetachChild(loadedCarModel);
    loadedCarModel = nullptr;
}

void CarInfo::OnMaxUnlockVehicleLevelIncreased(const engine::GameEventArgs& e) {
    const auto* args = EventArgsAs<OnMaxUnlockVehicleLevelIncreasedEventArgs>(e);
    if (!args) return;
    auto delayRefresh = [](CarInfo* self, int level) -> engine::Task<> {
        // The new car becomes the selected one once the windows announcing it are closed.
        // The window waits in the form queue first; one that never opens holds nothing up long.
        for (int frames = 0; !UIUtility::IsFormOpened(FormType::CarUnlockedForm) && frames < 600; ++frames)
            co_await engine::NextFrame();
        while (UIUtility::IsFormOpenedOrOpening(FormType::CarUnlockedForm)) co_await engine::NextFrame();
        co_await engine::NextFrame();
        while (UIUtility::IsFormOpenedOrOpening(FormType::LevelUpForm)) co_await engine::NextFrame();
        self->delayRoutine = 0;
        if (GameDataSystem* data = GameDataSystem::Get()) data->SetCurrentSelectedCarLeve(level);
        self->RefreshCarDirectly(level);
    };
    if (delayRoutine) CommonUtility::StopRoutine(delayRoutine);
    delayRoutine = CommonUtility::StartRoutine(delayRefresh(this, args->newMaxLevel));
}

}  // namespace game
