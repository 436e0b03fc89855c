#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/scene/Node.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// An axis-aligned rectangle; y grows upwards in interface coordinates.
struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// Where a widget sits inside its parent: anchors (fractions of the parent rectangle), a pivot
// (fraction of its own rectangle), the pivot's offset from the anchor point, and the size beyond
// the anchors' span. Units are canvas units (the 1080 x 1920 reference canvas, scaled to the
// screen by the canvas scaler); y points up. The node's local scale (x, y) and its rotation about
// z apply around the pivot.
class RectTransform final : public Node::Attachment {
public:
    static constexpr unsigned kAttachmentKinds = kRectTransformBit;
    using KindsOwner = RectTransform;
    unsigned Kinds() const override { return kAttachmentKinds; }

    explicit RectTransform(Node& owner) : owner(owner) {}
    // Stops the tweens of its node (they write through this widget).
    ~RectTransform() override;

    Node& GetNode() const { return owner; }
    // The node's RectTransform, or null.
    static RectTransform* Of(const Node& node) { return node.Get<RectTransform>(); }

    const glm::vec2& AnchorMin() const { return anchorMin; }
    const glm::vec2& AnchorMax() const { return anchorMax; }
    const glm::vec2& Pivot() const { return pivot; }
    const glm::vec2& AnchoredPosition() const { return anchoredPosition; }
    const glm::vec2& SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(const glm::vec2& v) { anchorMin = v; }
    void SetAnchorMax(const glm::vec2& v) { anchorMax = v; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        anchorMin = min;
        anchorMax = max;
    }
    void SetPivot(const glm::vec2& v) { pivot = v; }
    void SetAnchoredPosition(const glm::vec2& v) { anchoredPosition = v; }
    void SetSizeDelta(const glm::vec2& v) { sizeDelta = v; }
    // Fills the parent, inset by the given margins (left, bottom, right, top).
    void SetStretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Offsets of the rectangle's corners from their anchors.
    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsets(const glm::vec2& offsetMin, const glm::vec2& offsetMax);

    // --- results of the latest layout ---
    // The rectangle in its own coordinates (origin at the pivot).
    const UIRect& Rect() const { return rect; }
    // Maps own coordinates to screen pixels (origin top-left, y down).
    const glm::mat3& LocalToScreen() const { return localToScreen; }
    glm::vec2 LocalToScreenPoint(const glm::vec2& local) const;
    glm::vec2 ScreenToLocalPoint(const glm::vec2& screen) const;
    // The screen position of the pivot.
    glm::vec2 ScreenPosition() const { return LocalToScreenPoint({0, 0}); }
    // Bounds of the rectangle on screen.
    UIRect ScreenRect() const;
    bool ContainsScreenPoint(const glm::vec2& screen) const;
    // Screen pixels per canvas unit along x and y.
    glm::vec2 ScreenScale() const;

    // Lays out this node and its ancestors now, so the results above are current.
    void Refresh();

    // Used by the layout pass.
    void ApplyLayout(const UIRect& ownRect, const glm::mat3& toScreen) {
        rect = ownRect;
        localToScreen = toScreen;
    }

private:
    Node& owner;
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    UIRect rect;
    glm::mat3 localToScreen{1.0f};
};

}  // namespace engine
