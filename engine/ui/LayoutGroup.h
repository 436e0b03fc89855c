#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;
struct UIRect;

// Places the active children of its node; the layout pass calls Arrange before it lays the
// children out. With fitContentHeight the node's own height follows its content (scroll views).
class LayoutGroup : public UIBehaviour {
public:
    static constexpr unsigned kAttachmentKinds = UIBehaviour::kAttachmentKinds | kLayoutGroupBit;
    using KindsOwner = LayoutGroup;
    unsigned Kinds() const override { return kAttachmentKinds; }

    // Where the block of children sits when it is smaller than the node.
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight };

    explicit LayoutGroup(Node& owner) : UIBehaviour(owner) {}

    // left, right, top, bottom
    const glm::vec4& Padding() const { return padding; }
    void SetPadding(const glm::vec4& value) { padding = value; }
    Alignment ChildAlignment() const { return childAlignment; }
    void SetChildAlignment(Alignment value) { childAlignment = value; }
    bool FitContentHeight() const { return fitContentHeight; }
    void SetFitContentHeight(bool value) { fitContentHeight = value; }

    // Positions the children inside `rect` (the node's rectangle); returns the height the
    // content needs.
    virtual float Arrange(const UIRect& rect) = 0;

protected:
    // Horizontal offset of a block of that width inside the content width.
    float AlignX(float contentWidth, float blockWidth) const;
    // Places a child at the given rectangle, measured from the parent rectangle's bottom-left.
    static void Place(RectTransform& child, const glm::vec2& min, const glm::vec2& size);

private:
    glm::vec4 padding{0.0f};
    Alignment childAlignment = Alignment::UpperCenter;
    bool fitContentHeight = false;
};

// Stacks children top to bottom.
class VerticalLayoutGroup final : public LayoutGroup {
public:
    explicit VerticalLayoutGroup(Node& owner) : LayoutGroup(owner) {}

    float Spacing() const { return spacing; }
    void SetSpacing(float value) { spacing = value; }
    // Children take the full content width.
    bool ControlChildWidth() const { return controlChildWidth; }
    void SetControlChildWidth(bool value) { controlChildWidth = value; }

    float Arrange(const UIRect& rect) override;

private:
    float spacing = 0;
    bool controlChildWidth = true;
};

// Lays children out in cells, row by row from the top-left.
class GridLayoutGroup final : public LayoutGroup {
public:
    explicit GridLayoutGroup(Node& owner) : LayoutGroup(owner) {}

    const glm::vec2& CellSize() const { return cellSize; }
    void SetCellSize(const glm::vec2& value) { cellSize = value; }
    const glm::vec2& Spacing() const { return spacing; }
    void SetSpacing(const glm::vec2& value) { spacing = value; }
    // Columns; 0 fits as many as the width allows.
    int ColumnCount() const { return columnCount; }
    void SetColumnCount(int value) { columnCount = value < 0 ? 0 : value; }

    float Arrange(const UIRect& rect) override;

private:
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    int columnCount = 0;
};

}  // namespace engine
