#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

// A pressable widget with a click event.
class Button final : public Selectable {
public:
    using Listener = std::function<void()>;

    explicit Button(Node& owner) : Selectable(owner) {}

    // Returns an id for RemoveClickListener.
    int AddClickListener(Listener listener);
    void RemoveClickListener(int id);
    void RemoveAllClickListeners() { listeners.clear(); }
    int ClickListenerCount() const { return static_cast<int>(listeners.size()); }
    // Runs the click listeners as a tap would (when interactable).
    void Click();

protected:
    void OnClicked(PointerEventData& data) override;

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners;
    int nextId = 1;
};

}  // namespace engine
