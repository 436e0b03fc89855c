/*
 * Checks that the overlay emits no draw commands until toggled, then shows frame figures beside
 * counts fetched through a callback.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/host/DebugOverlay.h"

using namespace engine;

TEST(DebugOverlayTest, ShowsTimingsAndTheGamesCountsOnlyWhenVisible) {
    DebugOverlay overlay;
    overlay.SetCounters([] { return DebugCounters{12, 34, 5}; });
    FrameStats stats;
    stats.drawCalls = 17;
    overlay.Update(1.0f / 60, stats);
    EXPECT_TRUE(overlay.List().commands.empty());
    overlay.Toggle();
    overlay.Update(1.0f / 60, stats);
    ASSERT_FALSE(overlay.List().commands.empty());
    // The text is expected in the last command of the list, so anything drawn after it would break
    // this lookup.
    const std::string& text = overlay.List().commands.back().text;
    for (const char* part : {"draw calls 17", "systems 12", "entities 34", "forms 5", "fps"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
}
