/*
 * Drives FocusEvents and DebugOverlay by hand and checks what comes out. Focus states go in
 * through Report and come back as the calls each subscriber records; frame statistics go in
 * through Update and come back as text in the overlay's draw list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/DebugOverlay.h"
#include "engine/platform/FocusEvents.h"

using namespace engine;

TEST(FocusEventsTest, ReportsChangesOnceToEachSubscriber) {
    Engine engine;
    FocusEvents& focus = FocusEvents::Of(engine);
    EXPECT_EQ(&FocusEvents::Of(engine), &focus);
    std::vector<bool> a, b;
    int ownerA = 0, ownerB = 0;
    focus.Subscribe(&ownerA, [&](bool f) { a.push_back(f); });
    // The value is recorded before the throw, so b still shows which reports reached this handler.
    focus.Subscribe(&ownerB, [&](bool f) {
        b.push_back(f);
        throw std::runtime_error("a broken handler does not stop the others");
    });
    focus.Report(true);  // already focused
    focus.Report(false);
    focus.Report(false);
    // B has heard one false by now; leaving here, it misses the true that A still gets.
    focus.Unsubscribe(&ownerB);
    focus.Report(true);
    EXPECT_EQ(a, (std::vector<bool>{false, true}));
    EXPECT_EQ(b, (std::vector<bool>{false}));
    EXPECT_TRUE(focus.HasFocus());
}

TEST(DebugOverlayTest, ShowsTimingsAndTheGamesCountsOnlyWhenVisible) {
    DebugOverlay overlay;
    overlay.SetCounters([] { return DebugCounters{12, 34, 5}; });
    FrameStats stats;
    stats.drawCalls = 17;
    overlay.Update(1.0f / 60, stats);
    // An overlay starts hidden, and Update then lists nothing.
    EXPECT_TRUE(overlay.List().commands.empty());
    overlay.Toggle();
    overlay.Update(1.0f / 60, stats);
    ASSERT_FALSE(overlay.List().commands.empty());
    const std::string& text = overlay.List().commands.back().text;
    for (const char* part : {"draw calls 17", "systems 12", "entities 34", "forms 5", "fps"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
}
