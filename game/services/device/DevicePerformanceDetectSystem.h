#pragma once

#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

// A one-time frame-rate check during the first race: a device that stays at or below 45 frames
// per second for 5 s gets a lower graphic quality, and the system removes itself once decided.
class DevicePerformanceDetectSystem final : public SystemBase {
public:
    static constexpr float HighQualityTargetFps = 45;
    static constexpr float LowQualityTargetFps = 30;
    static constexpr float QualityDegradeTimeThreshold = 5;
    // An OpenGL ES 3.0 device, the least our renderer runs on.
    static constexpr int kDefaultShaderLevel = 35;

    explicit DevicePerformanceDetectSystem(int shaderLevel = kDefaultShaderLevel)
        : shaderLevel(shaderLevel) {}

    int ID() const override { return SystemID::DevicePerformanceDetectSystem; }
    void OnAdd() override;
    void OnUpdate(float deltaTime) override;

    float CurrentAverageFps() const { return currentAverageFps; }
    float QualityDegradeTimer() const { return qualityDegradeTimer; }
    // The estimate follows real frame time: slow motion must not read as a slow device.
    void Sample(float realDeltaTime);

private:
    void Decide(bool low);

    int shaderLevel;
    float currentAverageFps = 0;
    float qualityDegradeTimer = 0;
    bool decided = false;
};

}  // namespace game
