#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

// A pressable widget with a click event.
class Button final : public Selectable {
public:
    using Listener = std::function<void()>;

    explicit Button(Node& owner) : Selectable(owner) {}
    ~Button() override;

    // Returns an id for RemoveClickListener.
    int AddClickListener(Listener listener);
    void RemoveClickListener(int id);
    void RemoveAllClickListeners();
    int ClickListenerCount() const { return static_cast<int>(listeners.size()); }
    // Runs the click listeners as a tap would (when interactable). A listener removed during the
    // click (or whose button goes with its form) is not called any more.
    void Click();

protected:
    void OnClicked(PointerEventData& data) override;

private:
    struct Entry {
        int id;
        Listener listener;
        bool removed = false;  // a click in progress holds a snapshot and checks this
    };
    std::vector<std::shared_ptr<Entry>> listeners;
    int nextId = 1;
};

}  // namespace engine
