#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/UIBehaviour.h"

namespace engine {

// Pins a widget to a 3D point (a name label over a car): each layout places the widget's pivot
// at the point's screen projection (UIScreen::WorldToScreen) plus a screen offset, and hides the
// widget while the point is behind the camera or no projection is set.
class WorldAnchor final : public UIBehaviour {
public:
    static constexpr unsigned kAttachmentKinds = UIBehaviour::kAttachmentKinds | kWorldAnchorBit;
    using KindsOwner = WorldAnchor;
    unsigned Kinds() const override { return kAttachmentKinds; }

    explicit WorldAnchor(Node& owner) : UIBehaviour(owner) {}

    // Follows this node's world position when set (plus the offset), else the fixed point.
    Node* Target() const { return target; }
    void SetTarget(Node* node) { target = node; }
    const glm::vec3& WorldPosition() const { return worldPosition; }
    void SetWorldPosition(const glm::vec3& p) { worldPosition = p; }
    const glm::vec3& WorldOffset() const { return worldOffset; }
    void SetWorldOffset(const glm::vec3& v) { worldOffset = v; }
    // Pixels, y down.
    const glm::vec2& ScreenOffset() const { return screenOffset; }
    void SetScreenOffset(const glm::vec2& v) { screenOffset = v; }

    glm::vec3 AnchorPoint() const;
    // The screen point of the pivot, or false while hidden.
    bool Project(glm::vec2& screen) const;
    bool IsVisible() const { return visible; }
    void SetVisibleResult(bool value) { visible = value; }

private:
    Node* target = nullptr;
    glm::vec3 worldPosition{0.0f};
    glm::vec3 worldOffset{0.0f};
    glm::vec2 screenOffset{0.0f};
    bool visible = false;
};

}  // namespace engine
