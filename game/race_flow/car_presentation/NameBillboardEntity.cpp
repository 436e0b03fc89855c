/*
 * Draws a name, a flag and a background on three billboards and recomputes their rotation and
 * opacity on each update. OnInit turns the bound nodes into billboards, OnShow records their
 * colours, OnUpdate derives the faded colours from those records and OnHide writes the records
 * back. The flag picture is loaded on request, and the one held before is released first.
 */
#include "game/race_flow/car_presentation/NameBillboardEntity.h"

#include <algorithm>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/render/Billboard.h"
#include "engine/resources/TextureAsset.h"
#include "engine/scene/PrefabFields.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/AINamesTable.h"
#include "game/race_flow/camera/RaceCameraEntity.h"
#include "game/race_flow/car_presentation/RegionFlagSprites.h"
#include "game/runtime/assets/AssetPathUtility.h"
#include "game/runtime/assets/ResourceUtility.h"
#include "game/runtime/common/CommonUtility.h"

namespace game {

void NameBillboardEntity::BindFields(const engine::PrefabFields& fields) {
    EntityLogic::BindFields(fields);
    fields.Bind("nameText", nameNode);
    fields.Bind("regionFlag", flagNode);
    fields.Bind("background", backgroundNode);
}

void NameBillboardEntity::OnInit() {
    EntityLogic::OnInit();
    nameText = nameNode ? nameNode->Get<engine::Billboard>() : nullptr;
    regionFlag = flagNode ? flagNode->Get<engine::Billboard>() : nullptr;
    background = backgroundNode ? backgroundNode->Get<engine::Billboard>() : nullptr;
    // Failing here lets the other methods use the three pointers without null checks.
    if (!nameText || !regionFlag || !background)
        throw std::runtime_error(
            "PlayerNameBillBoard needs billboards at nameText, regionFlag and background");
}

void NameBillboardEntity::OnShow() {
    EntityLogic::OnShow();
    // Read on each show, which relies on OnHide having restored the colours; otherwise a faded
    // alpha would become the new full strength.
    nameOriginColor = nameText->color;
    regionFlagOriginColor = regionFlag->color;
    bgOriginColor = background->color;
}

void NameBillboardEntity::OnHide(bool isShutdown) {
    // The pending load is stopped before the held picture is released, so that it does not bring
    // in a new one after the clean-up.
    ResourceUtility::TryStopLoadingResource(loadingFlagResourceId);
    loadingFlagResourceId = -1;
    ReleaseFlag();
    nameText->color = nameOriginColor;
    regionFlag->color = regionFlagOriginColor;
    background->color = bgOriginColor;
    EntityLogic::OnHide(isShutdown);
}

// Works with or without a loaded picture. The sprite path is cleared along with the asset so the
// billboard does not go on naming an unloaded texture.
void NameBillboardEntity::ReleaseFlag() {
    if (loadedFlagSprite) ResourceUtility::UnLoadAsset(loadedFlagSprite);
    loadedFlagSprite.reset();
    regionFlag->sprite.clear();
    regionFlag->enabled = false;
}

void NameBillboardEntity::SetNameAndRegion(const std::string& carName, const std::string& region) {
    nameText->text = carName;
    // A label that is renamed while a flag is loading drops the older request, so the old flag
    // does not land beside the new name.
    ResourceUtility::TryStopLoadingResource(loadingFlagResourceId);
    ReleaseFlag();
    std::string path = "Flag/";
    path += region;
    loadingFlagResourceId =
        ResourceUtility::LoadSprite(path, [this, path](std::shared_ptr<engine::TextureAsset> sprite) {
            loadingFlagResourceId = -1;
            if (!sprite) return;
            // The picture has not been stored yet, so ReleaseFlag would not find it; it has to be
            // given back here.
            if (!Available()) {
                ResourceUtility::UnLoadAsset(sprite);
                return;
            }
            loadedFlagSprite = std::move(sprite);
            regionFlag->sprite = AssetPathUtility::GetSpritePath(path);
            regionFlag->enabled = true;
        });
}

void NameBillboardEntity::SetRandomNameAndFlag() {
    SetNameAndRegion(AINamesTable::GetRandomName(), RegionFlagSprites::GetRandomFlagSpriteName());
}

void NameBillboardEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    EntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    RaceCameraEntity* camera = CommonUtility::CurrentRaceCamera();
    if (!camera || !CachedTransform()) return;
    CachedTransform()->SetRotation(camera->CameraRoot()->Rotation());
    const GameSetting& s = SettingUtility::GameSetting();
    const float d = glm::distance(CachedTransform()->Position(), camera->CachedTransform()->Position());
    const float span = s.nameBillboardFadeMaxDistance - s.nameBillboardFadeMinDistance;
    // 0 is fully visible and 1 fully faded. With limits 20 and 60, a distance of 30 gives (30 -
    // 20) / 40 = 0.25, which leaves 75% of the alpha. When the limits are equal or reversed there
    // is nothing to divide by, so the label switches off beyond the minimum.
    const float f = span > 0 ? std::clamp((d - s.nameBillboardFadeMinDistance) / span, 0.0f, 1.0f)
                             : (d > s.nameBillboardFadeMinDistance ? 1.0f : 0.0f);
    auto fade = [f](engine::Billboard& b, const glm::vec4& origin) {
        // Computed from the recorded colour, not the current one, or the fade would compound from
        // update to update.
        b.color = glm::vec4(glm::vec3(origin), origin.a * (1 - f));
        // A billboard without a sprite is drawn only if it has text; an almost invisible one is
        // switched off altogether.
        b.enabled = b.color.a > 0.01f && (b.sprite.empty() ? !b.text.empty() : true);
    };
    fade(*nameText, nameOriginColor);
    fade(*background, bgOriginColor);
    // Until a picture has loaded, the flag keeps the disabled state ReleaseFlag gave it.
    if (loadedFlagSprite) fade(*regionFlag, regionFlagOriginColor);
}

}  // namespace game
