#include "game/runtime/common/RectTransformNotchAdapter.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"

namespace game {

bool RectTransformNotchAdapter::ScreenHaveNotch() {
    const glm::vec4 safe = engine::UiScreen::SafeArea();
    return std::abs(safe.z - engine::UiScreen::Width()) > 0.5f ||
           std::abs(safe.w - engine::UiScreen::Height()) > 0.5f;
}

void RectTransformNotchAdapter::Adapt() {
    if (!ScreenHaveNotch()) return;
    auto* rect = engine::RectTransform::Of(GetNode());
    if (!rect) return;
    rect->SetStretch();
    rect->Refresh();
    const float screenHeight = engine::UiScreen::Height();
    const glm::vec4 safe = engine::UiScreen::SafeArea();
    const float s = rect->Rect().Height() / screenHeight;
    const float bottom = safe.y * s;
    const float top = (screenHeight - safe.w - safe.y) * s;
    rect->SetOffsets({0, bottom}, {0, -top});
}

}  // namespace game
