#pragma once

#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

// One finger or the mouse, in drawable pixels (origin top-left, y down). The mouse is pointer
// 0; each finger on the screen gets its own id from 1 while it stays down.
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int pointerId = 0;
    glm::vec2 position{0.0f};
};

// Where the window host sends input. The interface's pointer input implements it.
class PointerEventSink {
public:
    virtual ~PointerEventSink() = default;
    virtual void OnPointerEvent(const PointerEvent& e) = 0;
    // Typed text for the focused text input (UTF-8), and its editing keys.
    virtual void OnTextInput(std::string_view) {}
    enum class EditKey { Backspace, Delete, Enter, Left, Right, Home, End };
    virtual void OnEditKey(EditKey) {}
    // Whether a text input has focus (the host then asks the system for text).
    virtual bool WantsTextInput() const { return false; }
};

}  // namespace engine
