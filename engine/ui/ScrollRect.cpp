#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The content rectangle in the viewport's coordinates (no rotation between the two).
UIRect ContentInViewport(RectTransform& contentRt, RectTransform& viewportRt) {
    const glm::vec2 a = viewportRt.ScreenToLocalPoint(contentRt.LocalToScreenPoint(contentRt.Rect().min));
    const glm::vec2 b = viewportRt.ScreenToLocalPoint(contentRt.LocalToScreenPoint(contentRt.Rect().max));
    return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace

void ScrollRect::Awake() {
    if (!content && !contentPath.empty()) content = GetNode().Find(contentPath);
    if (!viewport && !viewportPath.empty()) viewport = GetNode().Find(viewportPath);
}

bool ScrollRect::Handles(UIEventKind kind) const {
    return kind == UIEventKind::InitializePotentialDrag || kind == UIEventKind::BeginDrag ||
           kind == UIEventKind::Drag || kind == UIEventKind::EndDrag || kind == UIEventKind::Scroll;
}

void ScrollRect::Bounds(glm::vec2& low, glm::vec2& high) {
    low = high = {0, 0};
    RectTransform* contentRt = content ? RectTransform::Of(*content) : nullptr;
    RectTransform* viewportRt = RectTransform::Of(*Viewport());
    if (!contentRt || !viewportRt) return;
    contentRt->Refresh();
    viewportRt->Refresh();
    const UIRect c = ContentInViewport(*contentRt, *viewportRt);
    const UIRect v = viewportRt->Rect();
    // Along each axis the content may move until its far edge meets the viewport's; content
    // smaller than the viewport stays pinned to the top (left).
    if (c.Width() <= v.Width()) {
        low.x = high.x = v.min.x - c.min.x;
    } else {
        low.x = v.max.x - c.max.x;
        high.x = v.min.x - c.min.x;
    }
    if (c.Height() <= v.Height()) {
        low.y = high.y = v.max.y - c.max.y;
    } else {
        low.y = v.max.y - c.max.y;
        high.y = v.min.y - c.min.y;
    }
}

glm::vec2 ScrollRect::MoveContent(const glm::vec2& offset) {
    RectTransform* contentRt = content ? RectTransform::Of(*content) : nullptr;
    if (!contentRt) return {0, 0};
    glm::vec2 low, high;
    Bounds(low, high);
    glm::vec2 applied{horizontal ? offset.x : 0.0f, vertical ? offset.y : 0.0f};
    applied = glm::clamp(applied, low, high);
    // Content that has left its bounds (resized) goes back even along a locked axis.
    if (!horizontal) applied.x = std::clamp(0.0f, low.x, high.x);
    if (!vertical) applied.y = std::clamp(0.0f, low.y, high.y);
    contentRt->SetAnchoredPosition(contentRt->AnchoredPosition() + applied);
    return applied;
}

void ScrollRect::OnUiEvent(UIEventKind kind, PointerEventData& data) {
    RectTransform* viewportRt = RectTransform::Of(*Viewport());
    const glm::vec2 scale = viewportRt ? viewportRt->ScreenScale() : glm::vec2(1.0f);
    switch (kind) {
        case UIEventKind::InitializePotentialDrag:
            velocity = {0, 0};
            break;
        case UIEventKind::BeginDrag:
            dragging = true;
            velocity = {0, 0};
            break;
        case UIEventKind::Drag: {
            // Screen y grows downwards, canvas y upwards.
            const glm::vec2 offset{data.delta.x / std::max(scale.x, 1e-4f),
                                   -data.delta.y / std::max(scale.y, 1e-4f)};
            lastDragOffset = MoveContent(offset);
            break;
        }
        case UIEventKind::EndDrag:
            dragging = false;
            break;
        case UIEventKind::Scroll:
            MoveContent({0, -data.scrollDelta * scrollSensitivity});
            break;
        default:
            break;
    }
}

void ScrollRect::Update(float, float realDeltaTime) {
    if (realDeltaTime <= 0) return;
    if (dragging) {
        // Velocity follows the drag, smoothed over a few frames.
        const glm::vec2 current = lastDragOffset / realDeltaTime;
        velocity = velocity + (current - velocity) * std::min(1.0f, realDeltaTime * 10.0f);
        lastDragOffset = {0, 0};
        return;
    }
    if (inertia && glm::length(velocity) > 1.0f) {
        const glm::vec2 applied = MoveContent(velocity * realDeltaTime);
        velocity *= std::pow(decelerationRate, realDeltaTime);
        // Hitting an edge stops the glide along that axis.
        if (std::abs(applied.x) < std::abs(velocity.x * realDeltaTime) * 0.5f) velocity.x = 0;
        if (std::abs(applied.y) < std::abs(velocity.y * realDeltaTime) * 0.5f) velocity.y = 0;
    } else {
        velocity = {0, 0};
        MoveContent({0, 0});
    }
}

glm::vec2 ScrollRect::NormalizedPosition() {
    glm::vec2 low, high;
    Bounds(low, high);
    glm::vec2 out{0, 0};
    // The current place is offset 0 between `high` (value 0) and `low` (value 1).
    const glm::vec2 range = high - low;
    if (range.x > 0) out.x = high.x / range.x;
    if (range.y > 0) out.y = high.y / range.y;
    return out;
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& value) {
    RectTransform* contentRt = content ? RectTransform::Of(*content) : nullptr;
    if (!contentRt) return;
    glm::vec2 low, high;
    Bounds(low, high);
    const glm::vec2 v = glm::clamp(value, glm::vec2(0.0f), glm::vec2(1.0f));
    // x: 0 = left edge in view (content moved fully right), 1 = right edge in view.
    const float dx = high.x + (low.x - high.x) * v.x;
    // y: 1 = top edge in view, 0 = bottom edge in view.
    const float dy = high.y + (low.y - high.y) * v.y;
    contentRt->SetAnchoredPosition(contentRt->AnchoredPosition() + glm::vec2(dx, dy));
    velocity = {0, 0};
}

}  // namespace engine
