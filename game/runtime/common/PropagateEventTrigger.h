#pragma once

#include "engine/ui/EventTrigger.h"

namespace game {

// An event trigger that hands every event kind it has no listener for to its ancestors (the
// nearest one that handles that kind), unless isStopAllEventPropagate is set. Lets a slot take
// its taps while a scroll view above it still scrolls.
class PropagateEventTrigger final : public engine::EventTrigger {
public:
    explicit PropagateEventTrigger(engine::Node& owner) : EventTrigger(owner) {}

    bool isStopAllEventPropagate = false;

    bool Handles(engine::UIEventKind) const override { return true; }
    void OnUiEvent(engine::UIEventKind kind, engine::PointerEventData& data) override;
};

}  // namespace game
