/*
 * Checks that the bridge passes host pointer events on to the engine's PointerInput module, and
 * drops them while there is no engine or module.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/host/PointerInputBridge.h"
#include "engine/ui/PointerInput.h"

using namespace engine;

TEST(PointerInputBridgeTest, HandsPointerEventsToTheInterface) {
    PointerInputBridge bridge;
    bridge.OnPointerEvent({PointerEvent::Kind::Down, 1, {5, 5}});  // no engine: ignored
    Engine engine;
    bridge.OnPointerEvent({PointerEvent::Kind::Down, 1, {5, 5}});  // no pointer input: ignored
    // The bridge is not told about the engine or the module; it has to find both when an event
    // arrives.
    auto& input = engine.AddModule<PointerInput>(FramePhase::Input);
    bridge.OnPointerEvent({PointerEvent::Kind::Down, 1, {5, 5}});
    bridge.OnPointerEvent({PointerEvent::Kind::Down, 2, {50, 5}});
    EXPECT_EQ(input.PointerDownCount(), 2);
    bridge.OnPointerEvent({PointerEvent::Kind::Move, 1, {9, 9}});
    bridge.OnPointerEvent({PointerEvent::Kind::Up, 1, {9, 9}});
    // Cancel releases a pointer just as Up does.
    bridge.OnPointerEvent({PointerEvent::Kind::Cancel, 2, {}});
    EXPECT_EQ(input.PointerDownCount(), 0);
    EXPECT_FALSE(bridge.WantsTextInput());
}
