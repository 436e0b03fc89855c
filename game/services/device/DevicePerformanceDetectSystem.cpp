/*
 * Averages the real frame rate and lowers the graphic quality once, either after the average has
 * stayed low for long enough or at once for a low shader level. Decide stores the choice and
 * removes the system.
 */
#include "game/services/device/DevicePerformanceDetectSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/save/GameDataSystem.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {

void DevicePerformanceDetectSystem::OnAdd() {
    const float dt = engine::Engine::Current().GetTime().UnscaledDeltaTime();
    currentAverageFps = dt > 0 ? 1.0f / dt : 60.0f;
    if (shaderLevel < 30) Decide(true);
}

void DevicePerformanceDetectSystem::OnUpdate(float) {
    Sample(engine::Engine::Current().GetTime().UnscaledDeltaTime());
}

void DevicePerformanceDetectSystem::Sample(float dt) {
    if (decided || dt <= 0) return;
    // The new frame counts for half: from 60, a 0.05 s frame (20 fps) gives 40, and a second one
    // gives 30.
    currentAverageFps = (1.0f / dt + currentAverageFps) * 0.5f;
    if (currentAverageFps > HighQualityTargetFps) {
        qualityDegradeTimer = 0;
        return;
    }
    qualityDegradeTimer += dt;
    // The average at this moment picks the level: 30 gives Low, 31 gives Medium.
    if (qualityDegradeTimer >= QualityDegradeTimeThreshold) Decide(currentAverageFps <= LowQualityTargetFps);
}

void DevicePerformanceDetectSystem::Decide(bool low) {
    decided = true;
    const GraphicQuality quality = low ? GraphicQuality::Low : GraphicQuality::Medium;
    if (auto* data = GameDataSystem::Get()) data->SetGraphicQuality(quality);
    engine::Log::Info(std::string("device: graphic quality lowered to ") + (low ? "Low" : "Medium"));
    RemoveSelf();
}

}  // namespace game
