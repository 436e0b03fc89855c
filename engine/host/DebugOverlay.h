#pragma once

#include <functional>

#include "engine/render/Renderer.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

// Counts the game fills in for the overlay (the engine knows no systems or forms).
struct DebugCounters {
    int systems = 0;
    int entities = 0;
    int openForms = 0;
};

// A small panel in the top-left corner (F3): frame time, frames per second, draw calls and
// the game's counts.
class DebugOverlay {
public:
    void SetCounters(std::function<DebugCounters()> source) { counters = std::move(source); }
    void Toggle() { visible = !visible; }
    bool Visible() const { return visible; }
    void SetVisible(bool v) { visible = v; }

    // Updates the panel from the frame just drawn; empty while hidden.
    void Update(float frameSeconds, const FrameStats& stats);
    const UIDrawList& List() const { return list; }

private:
    std::function<DebugCounters()> counters;
    UIDrawList list;
    bool visible = false;
    float smoothed = 1.0f / 60.0f;
};

}  // namespace engine
