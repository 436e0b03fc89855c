#pragma once

#include <functional>
#include <vector>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvents.h"

namespace engine {

// Lets code listen to interface events on a node: one entry per (kind, callback).
class EventTrigger : public UIBehaviour, public UIEventHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;
    struct Entry {
        UIEventKind kind;
        Callback callback;
    };

    explicit EventTrigger(Node& owner) : UIBehaviour(owner) {}

    void AddListener(UIEventKind kind, Callback callback) { entries.push_back({kind, std::move(callback)}); }
    void RemoveAllListeners() { entries.clear(); }
    bool HasEntry(UIEventKind kind) const;
    const std::vector<Entry>& Entries() const { return entries; }

    bool Handles(UIEventKind kind) const override { return HasEntry(kind); }
    void OnUiEvent(UIEventKind kind, PointerEventData& data) override { Invoke(kind, data); }

protected:
    // Runs the entries of that kind.
    void Invoke(UIEventKind kind, PointerEventData& data);

private:
    std::vector<Entry> entries;
};

}  // namespace engine
