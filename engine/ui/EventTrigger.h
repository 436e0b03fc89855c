#pragma once

#include <functional>
#include <vector>

#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvents.h"

namespace engine {

// Lets code listen to interface events on a node: one entry per (kind, callback).
class EventTrigger : public UiBehaviour, public UiEventHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;
    struct Entry {
        UiEventKind kind;
        Callback callback;
    };

    explicit EventTrigger(Node& owner) : UiBehaviour(owner) {}

    void AddListener(UiEventKind kind, Callback callback) { entries.push_back({kind, std::move(callback)}); }
    void RemoveAllListeners() { entries.clear(); }
    bool HasEntry(UiEventKind kind) const;
    const std::vector<Entry>& Entries() const { return entries; }

    bool Handles(UiEventKind kind) const override { return HasEntry(kind); }
    void OnUiEvent(UiEventKind kind, PointerEventData& data) override { Invoke(kind, data); }

protected:
    // Runs the entries of that kind.
    void Invoke(UiEventKind kind, PointerEventData& data);

private:
    std::vector<Entry> entries;
};

}  // namespace engine
