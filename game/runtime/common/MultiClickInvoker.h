#pragma once

#include <functional>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvents.h"

namespace game {

// Fires onClick after validClickTimes clicks on its widget, each within validClickInterval of
// the last, timed in unscaled seconds (a hidden double-tap, for instance). A click that comes too
// late only ends the series; the next one starts a new series.
class MultiClickInvoker final : public engine::UIBehaviour, public engine::UIEventHandler {
public:
    explicit MultiClickInvoker(engine::Node& owner) : UIBehaviour(owner) {}

    int validClickTimes = 2;
    float validClickInterval = 0.1f;
    int clickCount = 0;
    float lastClickTime = 0;
    std::function<void()> onClick;

    // One click at that unscaled time.
    void Click(float unscaledTime);

    bool Handles(engine::UIEventKind kind) const override {
        return kind == engine::UIEventKind::PointerClick;
    }
    void OnUiEvent(engine::UIEventKind kind, engine::PointerEventData& data) override;
};

}  // namespace game
