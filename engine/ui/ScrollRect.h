#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvents.h"

namespace engine {

// A scroll view: dragging moves its content inside the viewport (clamped to the content's
// edges), and a flick keeps it gliding for a moment. The viewport clips the content.
class ScrollRect final : public UIBehaviour, public UIEventHandler {
public:
    explicit ScrollRect(Node& owner) : UIBehaviour(owner) {}

    Node* Content() const { return content; }
    void SetContent(Node* node) { content = node; }
    // The clipping rectangle; the scroll view's own node unless set.
    Node* Viewport() const { return viewport ? viewport : &GetNode(); }
    void SetViewport(Node* node) { viewport = node; }
    void SetContentPath(std::string path) { contentPath = std::move(path); }
    void SetViewportPath(std::string path) { viewportPath = std::move(path); }

    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool value) { horizontal = value; }
    bool Vertical() const { return vertical; }
    void SetVertical(bool value) { vertical = value; }
    bool Inertia() const { return inertia; }
    void SetInertia(bool value) { inertia = value; }
    // Fraction of the glide speed kept after one second.
    float DecelerationRate() const { return decelerationRate; }
    void SetDecelerationRate(float value) { decelerationRate = value; }
    // Canvas units scrolled per wheel step.
    float ScrollSensitivity() const { return scrollSensitivity; }
    void SetScrollSensitivity(float value) { scrollSensitivity = value; }
    const glm::vec2& Velocity() const { return velocity; }
    bool IsDragging() const { return dragging; }

    // 0 = content's bottom (left) edge in view, 1 = top (right) edge in view.
    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(const glm::vec2& value);
    void StopMovement() { velocity = {0, 0}; }

    void Awake() override;
    void Update(float deltaTime, float realDeltaTime) override;

    bool Handles(UIEventKind kind) const override;
    void OnUiEvent(UIEventKind kind, PointerEventData& data) override;

private:
    // Moves the content by a canvas-unit offset, clamped; returns the offset applied.
    glm::vec2 MoveContent(const glm::vec2& offset);
    // How far the content may move: (min, max) offsets along x and y from where it is now.
    void Bounds(glm::vec2& low, glm::vec2& high);

    Node* content = nullptr;
    Node* viewport = nullptr;
    std::string contentPath;
    std::string viewportPath;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40;
    glm::vec2 velocity{0.0f};
    glm::vec2 lastDragOffset{0.0f};
    bool dragging = false;
};

}  // namespace engine
