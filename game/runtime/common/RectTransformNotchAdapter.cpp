/*
 * Insets a stretched rectangle by the unsafe bands, converted from screen units to the rectangle's
 * own.
 */
#include "game/runtime/common/RectTransformNotchAdapter.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "game/runtime/common/CommonUtility.h"

namespace game {

void RectTransformNotchAdapter::Adapt() {
    if (!CommonUtility::ScreenHaveNotch()) return;
    auto* rect = engine::RectTransform::Of(GetNode());
    if (!rect) return;
    rect->SetStretch();
    rect->Refresh();
    const float screenHeight = engine::UIScreen::Height();
    const glm::vec4 safe = engine::UIScreen::SafeArea();
    // A rectangle 1000 high on a 2000 screen gives s = 0.5; a safe area at y 60, 1840 high, then
    // insets 30 below and 50 above.
    const float s = rect->Rect().Height() / screenHeight;
    const float bottom = safe.y * s;
    const float top = (screenHeight - safe.w - safe.y) * s;
    rect->SetOffsets({0, bottom}, {0, -top});
}

}  // namespace game
