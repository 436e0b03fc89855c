/*
 * Runs the quality detector on simulated frame rates and watches the saved GraphicQuality. Add
 * installs the system, whose shader-level check acts at once, and RunAt then feeds it frames of a
 * fixed length. Once it has lowered the quality the system is gone from SystemEntry, so Present
 * tells whether it is still measuring.
 */
#include "../ServicesFixture.h"

#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"
#include "game/services/device/DevicePerformanceDetectSystem.h"

using namespace game;

namespace {

class DevicePerformanceTest : public services::ServicesFixture {
protected:
    DevicePerformanceDetectSystem* Add(int shaderLevel = DevicePerformanceDetectSystem::kDefaultShaderLevel) {
        return SystemEntry::AddSystem(std::make_unique<DevicePerformanceDetectSystem>(shaderLevel));
    }
    // Real frames of `fps` for `seconds`.
    void RunAt(float fps, float seconds) { engine.RunFor(seconds, 1.0f / fps); }
    bool Present() const { return SystemEntry::ContainSystem(SystemID::DevicePerformanceDetectSystem); }
};

}  // namespace

TEST_F(DevicePerformanceTest, AWeakShaderLevelGetsLowQualityAtOnce) {
    Add(25);
    EXPECT_EQ(data->GraphicQuality(), GraphicQuality::Low);
    Frames(1);
    EXPECT_FALSE(Present());
}

TEST_F(DevicePerformanceTest, SlowFrameRatesLowerTheQualityAfterFiveSeconds) {
    struct Case {
        float fps;
        GraphicQuality expected;
    };
    for (const Case& c :
         {Case{35, GraphicQuality::Medium}, {25, GraphicQuality::Low}, {60, GraphicQuality::High}}) {
        // The case before may have left a lower quality behind.
        data->SetGraphicQuality(GraphicQuality::High);
        Add();
        RunAt(c.fps, 4.5f);
        EXPECT_EQ(data->GraphicQuality(), GraphicQuality::High) << c.fps;
        RunAt(c.fps, 1.0f);
        EXPECT_EQ(data->GraphicQuality(), c.expected) << c.fps;
        EXPECT_EQ(Present(), c.expected == GraphicQuality::High) << c.fps;
        // The 60 fps case leaves the system in place; in the slower ones it is already gone by
        // now.
        SystemEntry::RemoveSystem(SystemID::DevicePerformanceDetectSystem);
        Frames(1);
    }
}

TEST_F(DevicePerformanceTest, ARecoveryRestartsTheFiveSeconds) {
    Add();
    RunAt(40, 3);
    RunAt(50, 0.5f);
    // Slow time adds up to 3 + 4 = 7 s, but only the 4 s since the recovery count. The 1.2 s that
    // follow make it 5.2 s and pass the limit.
    RunAt(40, 4);
    EXPECT_EQ(data->GraphicQuality(), GraphicQuality::High);
    RunAt(40, 1.2f);
    EXPECT_EQ(data->GraphicQuality(), GraphicQuality::Medium);
}

TEST_F(DevicePerformanceTest, SlowMotionIsNotMistakenForASlowDevice) {
    Add();
    engine.GetTime().SetTimeScale(0.2f);
    // At a scale of 0.2 these 8 s are 1.6 s of game time. An average near 60 shows that frames are
    // measured in unscaled time; game time would give about 300.
    RunAt(60, 8);
    EXPECT_EQ(data->GraphicQuality(), GraphicQuality::High);
    EXPECT_NEAR(SystemEntry::Get<DevicePerformanceDetectSystem>(SystemID::DevicePerformanceDetectSystem)
                    ->CurrentAverageFps(),
                60, 1);
}
