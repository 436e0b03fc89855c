/*
 * Rebuilds a two-command draw list, a panel and then its text, from a smoothed frame time, the
 * renderer's statistics and optional counts from a callback.
 */
#include "engine/host/DebugOverlay.h"

#include <cstdio>

namespace engine {

void DebugOverlay::Update(float frameSeconds, const FrameStats& stats) {
    // Clearing before the visibility check leaves the list empty while hidden.
    list.Clear();
    if (!visible) return;
    // Each visible update closes a tenth of the gap: from 16.7 ms, one 50 ms frame shows as 20 ms.
    smoothed += (frameSeconds - smoothed) * 0.1f;
    // Calling an empty std::function would throw, so without a source the counts are zero.
    const DebugCounters c = counters ? counters() : DebugCounters{};
    char text[256];
    std::snprintf(text, sizeof(text),
                  "%.2f ms  %.0f fps\ndraw calls %d  triangles %d\nsystems %d  entities %d  forms %d",
                  static_cast<double>(smoothed * 1000.0f),
                  static_cast<double>(smoothed > 0 ? 1.0f / smoothed : 0.0f), stats.drawCalls,
                  stats.triangles, c.systems, c.entities, c.openForms);
    UIDrawCommand panel;
    panel.min = {8, 8};
    panel.max = {380, 100};
    panel.color = {0.05f, 0.07f, 0.12f, 0.72f};
    panel.cornerRadius = 10;
    list.commands.push_back(panel);
    UIDrawCommand label;
    label.kind = UIDrawCommand::Kind::Text;
    label.min = {20, 16};
    label.max = {372, 92};
    label.text = text;
    label.font = "body";
    label.fontSize = 18;
    label.align = UIDrawCommand::Align::TopLeft;
    label.color = {0.85f, 1.0f, 0.85f, 1.0f};
    list.commands.push_back(label);
}

}  // namespace engine
