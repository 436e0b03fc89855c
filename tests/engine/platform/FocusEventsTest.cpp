/*
 * Registers FocusEvents as an input-phase module of an Engine, feeds it focus states through
 * Report and compares what two subscribers recorded.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/FocusEvents.h"

using namespace engine;

TEST(FocusEventsTest, ReportsChangesOnceToEachSubscriber) {
    Engine engine;
    FocusEvents& focus = engine.AddModule<FocusEvents>(FramePhase::Input);
    std::vector<bool> a, b;
    int ownerA = 0, ownerB = 0;
    focus.Subscribe(&ownerA, [&](bool f) { a.push_back(f); });
    focus.Subscribe(&ownerB, [&](bool f) {
        b.push_back(f);
        throw std::runtime_error("a broken handler does not stop the others");
    });
    focus.Report(true);  // already focused
    // Only a change is passed on: the starting true and the second false reach nobody, so A ends
    // with false, true.
    focus.Report(false);
    focus.Report(false);
    focus.Unsubscribe(&ownerB);
    focus.Report(true);
    EXPECT_EQ(a, (std::vector<bool>{false, true}));
    EXPECT_EQ(b, (std::vector<bool>{false}));
    EXPECT_TRUE(focus.HasFocus());
}
