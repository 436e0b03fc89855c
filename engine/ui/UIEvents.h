#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Node.h"

namespace engine {

// The interface event kinds a widget may handle.
enum class UIEventKind {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    Scroll,
    UpdateSelected,
    Select,
    Deselect,
    Move,
    InitializePotentialDrag,
    BeginDrag,
    EndDrag,
    Submit,
    Cancel,
};
inline constexpr int kUiEventKindCount = 17;
const char* UIEventKindName(UIEventKind kind);

// One pointer (finger or mouse) as the event handlers see it. Positions are screen pixels,
// origin top-left, y down.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};
    float scrollDelta = 0;
    Node* hit = nullptr;           // topmost widget under the pointer now
    Node* pointerPress = nullptr;  // the node that took the press
    Node* pointerDrag = nullptr;   // the node that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
};

// A widget attachment that reacts to interface events. Handles() says which kinds it takes: an
// event travelling up the tree stops at the first node with a handler for its kind.
class UIEventHandler {
public:
    virtual ~UIEventHandler() = default;
    virtual bool Handles(UIEventKind kind) const = 0;
    virtual void OnUiEvent(UIEventKind kind, PointerEventData& data) = 0;
};

// Delivery of interface events to nodes.
class UIEvents {
public:
    // Calls every enabled handler of that kind on the node; false when there is none.
    static bool Execute(Node* node, UIEventKind kind, PointerEventData& data);
    // From the node up to the root: executes on the nearest node that handles the kind and
    // returns it, or null.
    static Node* ExecuteHierarchy(Node* node, UIEventKind kind, PointerEventData& data);
    // The nearest node from this one up that handles the kind, or null.
    static Node* GetEventHandler(Node* node, UIEventKind kind);
    static bool CanHandle(const Node& node, UIEventKind kind);
};

}  // namespace engine
