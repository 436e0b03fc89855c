/*
 * Works out a centred 9:16 viewport and sets it on the node's camera, which stays untouched when
 * the whole screen is used.
 */
#include "game/runtime/common/CameraAdapter.h"

#include "engine/ui/UICamera.h"
#include "engine/ui/UIScreen.h"

namespace game {

glm::vec4 CameraAdapter::Viewport(float screenWidth, float screenHeight) {
    if (screenWidth / screenHeight <= 0.5625f) return {0, 0, 1, 1};
    // Height stays full: a 1000 by 1000 screen gives w = 0.5625 and x = 0.21875.
    const float w = screenHeight * 0.5625f / screenWidth;
    return {(1 - w) / 2, 0, w, 1};
}

void CameraAdapter::Adapt() {
    const glm::vec4 viewport = Viewport(engine::UIScreen::Width(), engine::UIScreen::Height());
    if (viewport == glm::vec4(0, 0, 1, 1)) return;
    if (auto* camera = GetNode().Get<engine::UICamera>()) camera->SetViewport(viewport);
}

}  // namespace game
