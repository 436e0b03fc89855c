/*
 * Converts between a widget's own coordinates and screen pixels with the rectangle and matrix that
 * the layout pass stored through ApplyLayout. The setters change only the anchoring fields, so the
 * screen queries keep answering for the old layout until the next pass or a Refresh.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UITree.h"

namespace engine {

void RectTransform::SetStretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsets({left, bottom}, {-right, -top});
}

void RectTransform::SetOffsets(const glm::vec2& offsetMin, const glm::vec2& offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    // Uses the pivot as it is now, so set the pivot first. SetStretch(10, 20, 30, 40) with pivot
    // 0.5 gives sizeDelta (-40, -60) and anchoredPosition (-10, -10).
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

glm::vec2 RectTransform::LocalToScreenPoint(const glm::vec2& local) const {
    const glm::vec3 p = localToScreen * glm::vec3(local, 1.0f);
    return {p.x, p.y};
}

glm::vec2 RectTransform::ScreenToLocalPoint(const glm::vec2& screen) const {
    const glm::vec3 p = glm::inverse(localToScreen) * glm::vec3(screen, 1.0f);
    return {p.x, p.y};
}

UIRect RectTransform::ScreenRect() const {
    const glm::vec2 corners[4] = {LocalToScreenPoint(rect.min), LocalToScreenPoint({rect.max.x, rect.min.y}),
                                  LocalToScreenPoint(rect.max), LocalToScreenPoint({rect.min.x, rect.max.y})};
    UIRect out{corners[0], corners[0]};
    for (const auto& c : corners) {
        out.min = glm::min(out.min, c);
        out.max = glm::max(out.max, c);
    }
    return out;
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screen) const {
    return rect.Contains(ScreenToLocalPoint(screen));
}

glm::vec2 RectTransform::ScreenScale() const {
    // Column lengths leave out rotation and the sign of a flipped axis.
    return {glm::length(glm::vec2(localToScreen[0])), glm::length(glm::vec2(localToScreen[1]))};
}

void RectTransform::Refresh() { UITree::RefreshLayout(owner); }

}  // namespace engine
