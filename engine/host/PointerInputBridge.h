#pragma once

#include "engine/platform/PointerEvent.h"

namespace engine {

// Hands the window's pointer, text and edit-key input to the interface's PointerInput (the
// running engine's; nothing happens without one). The window host uses it unless told otherwise.
class PointerInputBridge final : public PointerEventSink {
public:
    void OnPointerEvent(const PointerEvent& e) override;
    void OnTextInput(std::string_view text) override;
    void OnEditKey(EditKey key) override;
    bool WantsTextInput() const override;
};

}  // namespace engine
