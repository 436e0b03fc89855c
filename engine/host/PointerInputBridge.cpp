/*
 * Forwards window events to whichever PointerInput is current when they arrive, and reports from
 * the focused InputField whether text input is wanted.
 */
#include "engine/host/PointerInputBridge.h"

#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/PointerInput.h"

namespace engine {

void PointerInputBridge::OnPointerEvent(const PointerEvent& e) {
    // Looked up for every event rather than stored, so no pointer is kept between events; with
    // none current the event is dropped.
    PointerInput* input = PointerInput::Current();
    if (!input) return;
    switch (e.kind) {
        case PointerEvent::Kind::Down:
            input->PointerDown(e.pointerId, e.position);
            break;
        case PointerEvent::Kind::Move:
            input->PointerMove(e.pointerId, e.position);
            break;
        case PointerEvent::Kind::Up:
            input->PointerUp(e.pointerId, e.position);
            break;
        case PointerEvent::Kind::Cancel:
            input->PointerCancel(e.pointerId);
            break;
    }
}

void PointerInputBridge::OnTextInput(std::string_view text) {
    // The view is copied into a std::string before it is passed on.
    if (PointerInput* input = PointerInput::Current()) input->TypeText(std::string(text));
}

void PointerInputBridge::OnEditKey(EditKey key) {
    PointerInput* input = PointerInput::Current();
    if (!input) return;
    if (key == EditKey::Backspace) input->Backspace();
    if (key == EditKey::Enter) input->Submit();
}

// Depends on field focus alone, not on whether a PointerInput is current.
bool PointerInputBridge::WantsTextInput() const { return InputField::Focused() != nullptr; }

}  // namespace engine
