/*
 * Builds a stretched, tinted image on a canvas of its own and keeps a static pointer to the
 * background that woke last; the static colour calls act through that pointer.
 */
#include "game/runtime/common/BackGroundColor.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFormModule.h"
#include "engine/ui/UIImage.h"

namespace game {

BackGroundColor* BackGroundColor::instance = nullptr;

BackGroundColor::~BackGroundColor() {
    // A newer background may have taken over the pointer, so an older one must not clear it.
    if (instance == this) instance = nullptr;
}

BackGroundColor& BackGroundColor::CreateInstance(engine::UIFormModule& module, const glm::vec4& color) {
    engine::Node& node = module.InstanceRoot().CreateChild("Background");
    node.Attach<engine::RectTransform>(node).SetStretch();
    auto& canvas = node.Attach<engine::Canvas>(node);
    // Below every form group (their orders start at 1000).
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(-1000);
    auto& image = node.Attach<engine::UIImage>(node);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    auto& background = node.Attach<BackGroundColor>(node);
    // Awake records the image's present colour as the one ResetColor restores, so the image has to
    // be attached and coloured before this.
    background.EnsureAwake();
    return background;
}

void BackGroundColor::Awake() {
    instance = this;
    bgImage = GetNode().Get<engine::UIImage>();
    if (bgImage) originColor = bgImage->Color();
}

void BackGroundColor::SetColor(const glm::vec4& color) {
    if (instance && instance->bgImage) instance->bgImage->SetColor(color);
}

void BackGroundColor::ResetColor() {
    if (instance && instance->bgImage) instance->bgImage->SetColor(instance->originColor);
}

}  // namespace game
