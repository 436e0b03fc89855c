#pragma once

#include "engine/events/Subscription.h"
#include "engine/ui/UIEvents.h"
#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class Button;
class Text;
class UIImage;

}  // namespace engine

namespace game {

class OnMaxUnlockVehicleLevelIncreasedEventArgs;
class CarModelEntity;

// The selected car: its turning 3D model on the garage stage, its level, its bars, and the
// arrows that pick another owned level. A drag spins the model; it slows back to idle turning.
class CarInfo final : public StaticUIElement {
public:
    explicit CarInfo(engine::Node& owner) : StaticUIElement(owner) {}
    ~CarInfo() override;

    void OnInit() override;
    void OnOpen() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose() override;

    void RefreshCarDirectly();
    void RefreshCarDirectly(int newLevel);
    void ReleaseCarModel();
    void OnClickChangeCarArrow(int levelDelta);

    int CurrentCarLevel() const { return currentCarLevel; }
    CarModelEntity* LoadedCarModel() const { return loadedCarModel; }
    engine::Node* ShowCarMountPoint() const;
    engine::Button& LeftArrow() const { return *changeCarLeftArrowButton; }
    engine::Button& RightArrow() const { return *changeCarRightArrowButton; }

    float dragSpeed = 10;
    float dragSpeedDamp = 10;
    float minRotateSpeed = -10;

private:
    void OnDragCarModel(engine::PointerEventData& e);
    void OnMaxUnlockVehicleLevelIncreased(const OnMaxUnlockVehicleLevelIncreasedEventArgs& args);

    engine::Node* rotateTouchArea = nullptr;
    engine::UIImage* accelerationBarImage = nullptr;
    engine::UIImage* speedBarImage = nullptr;
    engine::Text* currentSelectedCarLevelText = nullptr;
    engine::Text* carNameText = nullptr;  // optional in the prefab
    engine::Button* changeCarLeftArrowButton = nullptr;
    engine::Button* changeCarRightArrowButton = nullptr;
    CarModelEntity* loadedCarModel = nullptr;
    int carModelLoading = 0;
    float currentDragSpeed = 0;
    int currentCarLevel = 0;
    int delayRoutine = 0;
    engine::Subscription subscription;
};

}  // namespace game
