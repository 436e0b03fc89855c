#pragma once

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "game/runtime/components/EntityLogic.h"

namespace engine {
struct Billboard;
class TextureAsset;
}  // namespace engine

namespace game {

// The name label over a computer car: its flag and name on a dark tag, facing the camera and
// fading out with distance.
class NameBillboardEntity final : public EntityLogic {
public:
    bool NeedEntityComponent() const override { return false; }
    void BindFields(const engine::PrefabFields& fields) override;
    void OnInit() override;
    void OnShow() override;
    void OnHide(bool isShutdown) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The name changes at once, while the flag stays hidden until its picture has loaded.
    void SetNameAndRegion(const std::string& carName, const std::string& region);
    void SetRandomNameAndFlag();

    engine::Billboard* NameText() const { return nameText; }
    engine::Billboard* RegionFlag() const { return regionFlag; }
    engine::Billboard* Background() const { return background; }
    // False while a flag is still loading and after a load that brought no picture.
    bool HoldsFlag() const { return loadedFlagSprite != nullptr; }

    // Where the tag showed on the screen last frame (pixels, y down), and whether it showed: a tag
    // gives way to a nearer one it would cover, and to the place panel.
    const glm::vec4& ScreenRect() const { return screenRect; }
    float Visibility() const { return visibility; }

private:
    void ReleaseFlag();
    // 1 while nothing nearer covers the tag, easing to 0 while something does.
    float UncoveredTarget(const glm::vec4& rect, float distance) const;

    engine::Node* nameNode = nullptr;
    engine::Node* flagNode = nullptr;
    engine::Node* backgroundNode = nullptr;
    engine::Billboard* nameText = nullptr;
    engine::Billboard* regionFlag = nullptr;
    engine::Billboard* background = nullptr;
    glm::vec4 nameOriginColor{1.0f};
    glm::vec4 regionFlagOriginColor{1.0f};
    glm::vec4 bgOriginColor{1.0f};
    std::shared_ptr<engine::TextureAsset> loadedFlagSprite;
    int loadingFlagResourceId = -1;
    glm::vec4 screenRect{0.0f};  // min x, min y, max x, max y
    float cameraDistance = 0;
    float visibility = 0;
    float uncovered = 1;
};

}  // namespace game
