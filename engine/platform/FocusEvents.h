#pragma once

#include <functional>
#include <vector>

#include "engine/core/Module.h"

namespace engine {

// Application focus changes (the window lost or got focus; on phones: sent to background).
// The game subscribes to save and pause; the window host reports. Handlers run at once.
class FocusEvents final : public Module {
public:
    using Handler = std::function<void(bool hasFocus)>;

    void Subscribe(const void* owner, Handler handler);
    void Unsubscribe(const void* owner);
    // Tells every handler; repeated reports of the same state are dropped.
    void Report(bool hasFocus);
    bool HasFocus() const { return focused; }

    void Update(const Time&) override {}

private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    std::vector<Entry> handlers;
    bool focused = true;
};

}  // namespace engine
