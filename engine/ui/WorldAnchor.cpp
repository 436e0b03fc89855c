/*
 * Computes where a widget pinned to a world point lands on screen.
 */
#include "engine/ui/WorldAnchor.h"

#include "engine/ui/UIScreen.h"

namespace engine {

glm::vec3 WorldAnchor::AnchorPoint() const {
    return (target ? target->Position() : worldPosition) + worldOffset;
}

bool WorldAnchor::Project(glm::vec2& screen) const {
    const auto projected = UIScreen::WorldToScreen(AnchorPoint());
    // On false the caller's screen value is left untouched.
    if (!projected || projected->z <= 0) return false;
    screen = glm::vec2(projected->x, projected->y) + screenOffset;
    return true;
}

}  // namespace engine
