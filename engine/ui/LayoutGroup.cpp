/*
 * Arranges a node's active children in a column or a grid. Each Arrange measures the content,
 * picks the height to work with (the needed one when fitting, otherwise the rectangle's), then
 * walks down from the top edge handing each child's rectangle to Place. Coordinates start at the
 * parent's bottom-left with y growing upwards, so rows move down by subtracting.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::vector<RectTransform*> LaidOutChildren(const Node& node) {
    std::vector<RectTransform*> out;
    for (const auto& c : node.Children())
        if (c->ActiveSelf())
            if (auto* rt = RectTransform::Of(*c)) out.push_back(rt);
    return out;
}

// A child's own size: its size delta for point anchors, its last laid-out size otherwise.
glm::vec2 PreferredSize(const RectTransform& rt) {
    // Place leaves children with point anchors, so later passes read back the size it stored.
    if (rt.AnchorMin() == rt.AnchorMax()) return rt.SizeDelta();
    return rt.Rect().Size();
}

}  // namespace

float LayoutGroup::AlignX(float contentWidth, float blockWidth) const {
    // Negative when the block is too wide: content 100 and block 120 give -10 centred and -20
    // right-aligned, so the overflow goes left.
    const float room = contentWidth - blockWidth;
    switch (childAlignment) {
        case Alignment::UpperLeft:
        case Alignment::MiddleLeft:
            return 0;
        case Alignment::UpperRight:
        case Alignment::MiddleRight:
            return room;
        default:
            return room * 0.5f;
    }
}

void LayoutGroup::Place(RectTransform& child, const glm::vec2& min, const glm::vec2& size) {
    child.SetAnchors({0, 0}, {0, 0});
    child.SetSizeDelta(size);
    // The anchored position locates the pivot, not the corner: min 10, size 100 and pivot 0.5 give
    // 60.
    child.SetAnchoredPosition(min + size * child.Pivot());
}

float VerticalLayoutGroup::Arrange(const UIRect& rect) {
    const glm::vec4& pad = Padding();
    const float contentWidth = rect.Width() - pad.x - pad.y;
    const auto children = LaidOutChildren(GetNode());
    float needed = pad.z + pad.w;
    for (size_t i = 0; i < children.size(); ++i) {
        needed += PreferredSize(*children[i]).y;
        if (i > 0) needed += spacing;
    }
    const bool middle = ChildAlignment() == Alignment::MiddleLeft ||
                        ChildAlignment() == Alignment::MiddleCenter ||
                        ChildAlignment() == Alignment::MiddleRight;
    const float height = FitContentHeight() ? needed : rect.Height();
    // Height 300, top and bottom padding 10 and needed 100 put a middle block's top at 300 - 10 -
    // 100 = 190. Content taller than the node stays at the top padding, as the shift is never
    // negative.
    float top = height - pad.z - (middle ? std::max(0.0f, (height - needed) * 0.5f) : 0.0f);
    for (RectTransform* child : children) {
        glm::vec2 size = PreferredSize(*child);
        if (controlChildWidth) size.x = contentWidth;
        const float x = pad.x + AlignX(contentWidth, size.x);
        Place(*child, {x, top - size.y}, size);
        top -= size.y + spacing;
    }
    return needed;
}

float GridLayoutGroup::Arrange(const UIRect& rect) {
    const glm::vec4& pad = Padding();
    const float contentWidth = rect.Width() - pad.x - pad.y;
    const auto children = LaidOutChildren(GetNode());
    int columns = columnCount;
    // One extra gap is added to the width because n cells have only n - 1 gaps: width 320, cell
    // 100 and gap 10 give 330 / 110 = 3. At least one column is kept, as the count is a divisor
    // below.
    if (columns <= 0)
        columns =
            std::max(1, static_cast<int>(std::floor((contentWidth + spacing.x) / (cellSize.x + spacing.x))));
    const int count = static_cast<int>(children.size());
    // Rounds up: 7 children in 3 columns take 3 rows.
    const int rows = (count + columns - 1) / columns;
    // Fewer children than columns narrow the block, so a lone short row is aligned by its real
    // width; a short last row starts at the block's left.
    const int usedColumns = std::min(columns, std::max(count, 1));
    const float blockWidth = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
    const float needed = pad.z + pad.w + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    const float height = FitContentHeight() ? needed : rect.Height();
    const float left = pad.x + AlignX(contentWidth, blockWidth);
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        const float x = left + column * (cellSize.x + spacing.x);
        const float top = height - pad.z - row * (cellSize.y + spacing.y);
        Place(*children[static_cast<size_t>(i)], {x, top - cellSize.y}, cellSize);
    }
    return needed;
}

}  // namespace engine
