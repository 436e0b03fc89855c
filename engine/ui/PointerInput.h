#pragma once

#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/core/Module.h"
#include "engine/ui/UIEvents.h"

namespace engine {

// Touch and mouse input for the interface. The window host feeds it the pointer events it gets;
// a headless test or bot calls the same functions. Each event is routed at once: a press goes to
// the topmost widget under the pointer (by sorting order, then sibling order) and up its tree to
// the nearest handler; that pointer's drags and release go to the widgets that took the press
// and the drag. Positions are screen pixels, origin top-left, y down.
class PointerInput final : public Module {
public:
    PointerInput();
    ~PointerInput() override;

    static PointerInput* Current();  // the running engine's, or null

    void PointerDown(int pointerId, const glm::vec2& position);
    void PointerMove(int pointerId, const glm::vec2& position);
    void PointerUp(int pointerId, const glm::vec2& position);
    // A lost pointer (window focus gone): ends its drag and press without a click.
    void PointerCancel(int pointerId);
    void Scroll(const glm::vec2& position, float steps);

    // Conveniences for tests and bots.
    void Click(const glm::vec2& position, int pointerId = 0);
    // Press at `from`, move to `to` in `steps` moves, release there.
    void Drag(const glm::vec2& from, const glm::vec2& to, int steps = 8, int pointerId = 0);

    // Typing into the focused text field.
    void TypeText(const std::string& text);
    void Backspace();
    void Submit();

    bool IsPointerDown(int pointerId) const { return pointers.count(pointerId) != 0; }
    int PointerDownCount() const { return static_cast<int>(pointers.size()); }
    // The press of a pointer that is down, or null.
    const PointerEventData* Pressed(int pointerId) const {
        auto it = pointers.find(pointerId);
        return it == pointers.end() ? nullptr : &it->second;
    }
    // Screen pixels a press must travel before it becomes a drag.
    float DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float pixels) { dragThreshold = pixels; }

    void Update(const Time&) override {}

    // Drops every reference to a node that is going away.
    static void ForgetNode(const Node* node);

private:
    void Move(PointerEventData& data, const glm::vec2& position);
    void Forget(const Node* node);

    std::unordered_map<int, PointerEventData> pointers;
    float dragThreshold = 10;
};

}  // namespace engine
