/*
 * Runs the name tag over a car: it loads the flag, turns the tag to the camera and fades it by
 * distance and by what covers it. Shown tags enter a shared list, and in its update each tag
 * compares its screen rectangle with those of the others. OnInit has to succeed first, since the
 * later steps use the three billboards unchecked. OnShow stores the prefab colours that the fading
 * starts from, and OnHide puts them back.
 */
#include "game/race_flow/car_presentation/NameBillboardEntity.h"

#include <algorithm>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/platform/Screen.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/resources/TextureAsset.h"
#include "engine/scene/PrefabFields.h"
#include "engine/ui/RectTransform.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/AINamesTable.h"
#include "game/race_flow/camera/RaceCameraEntity.h"
#include "game/race_flow/common/RegionFlagSprites.h"
#include "game/race_flow/hud/RaceMatchForm.h"
#include "game/runtime/assets/AssetPathUtility.h"
#include "game/runtime/assets/ResourceUtility.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

void NameBillboardEntity::BindFields(const engine::PrefabFields& fields) {
    EntityLogic::BindFields(fields);
    fields.Bind("nameText", nameNode);
    fields.Bind("regionFlag", flagNode);
    fields.Bind("background", backgroundNode);
}

// Fails early on an incomplete prefab, so that the other methods can use the billboards without
// null checks.
void NameBillboardEntity::OnInit() {
    EntityLogic::OnInit();
    nameText = nameNode ? nameNode->Get<engine::Billboard>() : nullptr;
    regionFlag = flagNode ? flagNode->Get<engine::Billboard>() : nullptr;
    background = backgroundNode ? backgroundNode->Get<engine::Billboard>() : nullptr;
    if (!nameText || !regionFlag || !background)
        throw std::runtime_error(
            "PlayerNameBillBoard needs billboards at nameText, regionFlag and background");
}

namespace {

// The tags on show, for their layout against one another.
std::vector<NameBillboardEntity*>& ShownTags() {
    // Plain pointers that the list does not own. OnShow adds a tag and OnHide removes it, which
    // keeps hidden tags out of the layout.
    static std::vector<NameBillboardEntity*> tags;
    return tags;
}

// Rectangles are min x, min y, max x, max y. Touching edges do not count: one that ends at x = 10
// does not overlap one that starts there.
bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// How fast a covered tag fades out and an uncovered one comes back, per second.
constexpr float kGiveWaySpeed = 6;

}  // namespace

void NameBillboardEntity::OnShow() {
    EntityLogic::OnShow();
    ShownTags().push_back(this);
    // At zero visibility a new tag hides no other until its own first update has given it a
    // rectangle and a distance.
    visibility = 0;
    uncovered = 1;
    screenRect = glm::vec4(0.0f);
    nameOriginColor = nameText->color;
    regionFlagOriginColor = regionFlag->color;
    bgOriginColor = background->color;
}

// Stops a flag still loading, gives back a loaded one and restores the colours. Without the last
// step the next OnShow would take the faded colours for the originals, and the tag would stay dim.
void NameBillboardEntity::OnHide(bool isShutdown) {
    auto& tags = ShownTags();
    tags.erase(std::remove(tags.begin(), tags.end(), this), tags.end());
    ResourceUtility::TryStopLoadingResource(loadingFlagResourceId);
    loadingFlagResourceId = -1;
    ReleaseFlag();
    nameText->color = nameOriginColor;
    regionFlag->color = regionFlagOriginColor;
    background->color = bgOriginColor;
    EntityLogic::OnHide(isShutdown);
}

void NameBillboardEntity::ReleaseFlag() {
    if (loadedFlagSprite) ResourceUtility::UnLoadAsset(loadedFlagSprite);
    loadedFlagSprite.reset();
    regionFlag->sprite.clear();
    regionFlag->enabled = false;
}

// The pending load is stopped and the old flag released before the new request, so the flag of a
// previous name cannot end up beside the new one. A region of "us" loads "Flag/us".
void NameBillboardEntity::SetNameAndRegion(const std::string& carName, const std::string& region) {
    nameText->text = carName;
    ResourceUtility::TryStopLoadingResource(loadingFlagResourceId);
    ReleaseFlag();
    std::string path = "Flag/";
    path += region;
    loadingFlagResourceId =
        ResourceUtility::LoadSprite(path, [this, path](std::shared_ptr<engine::TextureAsset> sprite) {
            loadingFlagResourceId = -1;
            if (!sprite) return;
            // The entity may have gone out of use while the sprite loaded; the sprite is then
            // given back, not kept.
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

// Only strictly nearer tags count, so two tags never hide each other. A tag faded to 0.05 or less
// no longer covers those behind it.
float NameBillboardEntity::UncoveredTarget(const glm::vec4& rect, float distance) const {
    for (const NameBillboardEntity* other : ShownTags())
        if (other != this && other->visibility > 0.05f && other->cameraDistance < distance &&
            Overlap(rect, other->screenRect))
            return 0;
    if (const auto* hud = UIUtility::GetForm<RaceMatchForm>(FormType::RaceMatchForm))
        if (const auto* panel = hud->PlacePanelRect(); panel && panel->ActiveInHierarchy()) {
            if (const auto* r = engine::RectTransform::Of(*panel)) {
                const engine::UIRect p = r->ScreenRect();
                if (Overlap(rect, {p.min.x, p.min.y, p.max.x, p.max.y})) return 0;
            }
        }
    return 1;
}

void NameBillboardEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    EntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    RaceCameraEntity* camera = CommonUtility::CurrentRaceCamera();
    if (!camera || !CachedTransform()) return;
    CachedTransform()->SetRotation(camera->CameraRoot()->Rotation());
    const GameSetting& s = SettingUtility::GameSetting();
    const float d = glm::distance(CachedTransform()->Position(), camera->CachedTransform()->Position());
    const float span = s.nameBillboardFadeMaxDistance - s.nameBillboardFadeMinDistance;
    // Share of the distance fade, 0 near and 1 far. With limits of 20 and 40, a distance of 25
    // gives 0.25 and leaves 0.75 of the opacity. Limits that are equal or reversed turn the fade
    // into a hard cut at the minimum and avoid a division by zero.
    const float f = span > 0 ? std::clamp((d - s.nameBillboardFadeMinDistance) / span, 0.0f, 1.0f)
                             : (d > s.nameBillboardFadeMinDistance ? 1.0f : 0.0f);
    cameraDistance = d;
    // The tag's corners on the screen, from its background's size and the camera's axes.
    const engine::Screen* screen = engine::Screen::Find();
    if (screen && camera->Camera() && camera->CameraNode() && backgroundNode) {
        const glm::vec2 target(static_cast<float>(screen->width), static_cast<float>(screen->height));
        const engine::Node& eye = *camera->CameraNode();
        const glm::vec3 c = backgroundNode->Position();
        const glm::vec3 right = camera->CameraRoot()->Right() * (background->size.x * 0.5f);
        const glm::vec3 up = camera->CameraRoot()->Up() * (background->size.y * 0.5f);
        const glm::vec3 a = camera->Camera()->WorldToScreen(eye, c - right - up, target);
        const glm::vec3 b = camera->Camera()->WorldToScreen(eye, c + right + up, target);
        // Both corners must lie in front of the camera for the projection to mean anything. Min
        // and max put them in order whichever way the screen axes run.
        screenRect = a.z > 0 && b.z > 0 ? glm::vec4(std::min(a.x, b.x), std::min(a.y, b.y),
                                                    std::max(a.x, b.x), std::max(a.y, b.y))
                                        : glm::vec4(0.0f);
    }
    const float want = UncoveredTarget(screenRect, d);
    // At 6 per second a frame of 1/60 s moves the value by 0.1, so a full fade takes about ten
    // frames. Real time is used here, and the min and max keep the step from passing its target.
    const float step = kGiveWaySpeed * realElapseSeconds;
    uncovered = want > uncovered ? std::min(want, uncovered + step) : std::max(want, uncovered - step);
    visibility = (1 - f) * uncovered;
    const float shown = visibility;
    // Scales the stored alpha, not the current one, so the fade does not build up from frame to
    // frame. A billboard that is almost transparent, or has neither sprite nor text, is switched
    // off.
    auto fade = [shown](engine::Billboard& b, const glm::vec4& origin) {
        b.color = glm::vec4(glm::vec3(origin), origin.a * shown);
        b.enabled = b.color.a > 0.01f && (b.sprite.empty() ? !b.text.empty() : true);
    };
    fade(*nameText, nameOriginColor);
    fade(*background, bgOriginColor);
    if (loadedFlagSprite) fade(*regionFlag, regionFlagOriginColor);
}

}  // namespace game
